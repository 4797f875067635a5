#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace tessaly::platform {

OutputFile::OutputFile(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) ThrowNotAFile();
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowLastOsError();
  // Something else may have taken the name between the look and the open.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowNotAFile();
  }
  // O_NONBLOCK has no effect on a regular file, so it can stay set.
  handle_ = fd;
}

void OutputFile::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(static_cast<int>(handle_), bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastOsError();
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void OutputFile::Close() {
  if (handle_ == kClosed) return;
  if (::close(static_cast<int>(std::exchange(handle_, kClosed))) != 0 && errno != EINTR)
    ThrowLastOsError();
}

void OutputFile::CloseQuietly() noexcept {
  if (handle_ != kClosed) ::close(static_cast<int>(std::exchange(handle_, kClosed)));
}

}  // namespace tessaly::platform
