#include "platform/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tessaly::platform {
namespace {

// Where the search for a free number starts; Windows takes the clock's low bits the same way.
unsigned StartNumber() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<unsigned>((ticks / 1000) ^ (getpid() << 4)) & 0xFFFF;
}

}  // namespace

std::string TempFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix) {
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  base += prefix;
  unsigned number = StartNumber();
  // Every 16-bit number but 0, once each.
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    number = number % 0xFFFF + 1;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", number);
    const std::string name = base + hex + ".TMP";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST && errno != EINTR) return {};
  }
  return {};
}

}  // namespace tessaly::platform
