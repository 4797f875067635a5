#include "platform/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {
namespace {

int OpenOrThrow(const std::filesystem::path& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) ThrowLastOsError();
  return fd;
}

// Writes everything or closes the file and raises.
void WriteAllOrThrow(int fd, std::string_view bytes) {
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
}

}  // namespace

void WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && posix::HasReadOnlyAttribute(st)) ThrowOsError(EACCES);
  const int fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC);
  WriteAllOrThrow(fd, bytes);
  if (close(fd) != 0) ThrowLastOsError();
}

void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_APPEND puts every write at the current end, also when other processes append too.
  const int fd = OpenOrThrow(path, O_WRONLY | O_APPEND);
  WriteAllOrThrow(fd, bytes);
  // The bytes are with the system once written; a failing close does not make the line unwritten,
  // and repeating the append would store it twice.
  close(fd);
}

void CreateFileIfMissing(const std::filesystem::path& path) {
  close(OpenOrThrow(path, O_WRONLY | O_CREAT));
}

}  // namespace tessaly::platform
