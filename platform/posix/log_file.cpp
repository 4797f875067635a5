#include "platform/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace tessaly::platform {

void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_APPEND puts every write at the current end, also when other processes append too.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) ThrowLastOsError();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      close(fd);
      ThrowOsError(err);
    }
    done += static_cast<size_t>(n);
  }
  // The bytes are with the system once written; a failing close does not make the line unwritten,
  // and repeating the append would store it twice.
  close(fd);
}

void CreateFileIfMissing(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) ThrowLastOsError();
  close(fd);
}

}  // namespace tessaly::platform
