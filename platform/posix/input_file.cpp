#include "platform/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os_error.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {

InputFile::InputFile(const std::filesystem::path& path, Access access) {
  const int flags = (access == Access::kReadRequireWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowLastOsError();
  struct stat st {};
  if (access == Access::kReadRequireWrite && fstat(fd, &st) == 0 &&
      posix::HasReadOnlyAttribute(st)) {
    ::close(fd);
    ThrowOsError(EACCES);
  }
  handle_ = fd;
}

std::size_t InputFile::Read(void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) ThrowLastOsError();
  }
}

void InputFile::Close() noexcept {
  if (handle_ != kClosed) ::close(static_cast<int>(std::exchange(handle_, kClosed)));
}

}  // namespace tessaly::platform
