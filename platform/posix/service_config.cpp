#include "platform/service_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/os_error.h"
#include "platform/system_root.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSuffix = ".service";
constexpr const char* kUnitFolders[] = {"etc/systemd/system", "run/systemd/system",
                                        "usr/local/lib/systemd/system", "usr/lib/systemd/system",
                                        "lib/systemd/system"};

// systemd's unit names: at most 255 characters of letters, digits and ":-_.\@"; the name is a
// file name, never a path.
bool IsUnitName(const std::string& unit) {
  const size_t prefix = unit.size() - std::char_traits<char>::length(kSuffix);
  if (unit.size() > 255 || prefix == 0 || unit[0] == '.') return false;
  for (char c : unit) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == ':' || c == '-' || c == '_' || c == '.' || c == '\\' || c == '@';
    if (!ok) return false;
  }
  return true;
}

bool UnitExists(const fs::path& root, const std::string& unit) {
  for (const char* folder : kUnitFolders) {
    struct stat st {};
    if (lstat((root / folder / unit).c_str(), &st) == 0) return true;
  }
  return false;
}

// One line of a unit file that reads back as the text itself. Every control character becomes
// a blank: systemd ends a line at a NUL as at a line feed, so any of them could start a directive
// of its own. The C1 controls (U+0080..U+009F, two bytes in UTF-8) go the same way.
std::string UnitValue(const std::string& text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      value += "%%";
    } else if (c < 0x20 || c == 0x7F) {
      value += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
      value += ' ';
      ++i;
    } else {
      value += text[i];
    }
  }
  return value;
}

bool IsLackOfRights(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// Writes the whole file or nothing: a temporary file beside it replaces it at the end.
int WriteFileWhole(const fs::path& file, const std::string& content) {
  const fs::path temporary = file.string() + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  size_t done = 0;
  int error = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

}  // namespace

bool WriteServiceDescription(const std::string& name, const std::string& description) {
  const bool hasSuffix = name.size() > std::char_traits<char>::length(kSuffix) &&
                         name.compare(name.size() - std::char_traits<char>::length(kSuffix),
                                      std::string::npos, kSuffix) == 0;
  const std::string unit = hasSuffix ? name : name + kSuffix;
  if (!IsUnitName(unit)) return false;
  const fs::path root = SystemRoot();
  if (!UnitExists(root, unit)) return false;

  const fs::path dropIns = root / "etc/systemd/system" / (unit + ".d");
  if (mkdir(dropIns.c_str(), 0755) != 0 && errno != EEXIST) {
    if (IsLackOfRights(errno)) return false;
    ThrowLastOsError();
  }
  const int error = WriteFileWhole(dropIns / "description.conf",
                                   "[Unit]\nDescription=" + UnitValue(description) + "\n");
  if (error == 0) return true;
  if (IsLackOfRights(error)) return false;
  ThrowOsError(error);
}

}  // namespace tessaly::platform
