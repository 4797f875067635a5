#include "platform/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "platform/os_error.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {

InputFile::InputFile(const std::filesystem::path& path, Access access) {
  // Looked at before the open, so a device is not even opened; the opened file is checked again
  // in case something else took the name in between, and the open does not wait on a pipe.
  // A folder opens for reading here, unlike on Windows, and fails only at the first read, after
  // the caller may have made its output: it is refused at once, in every access mode.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) ThrowOsError(EISDIR);
    if (!S_ISREG(st.st_mode)) ThrowNotAFile();
  }
  const int flags =
      (access == Access::kReadRequireWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowLastOsError();
  int refusal = 0;
  if (fstat(fd, &st) != 0) {
    refusal = errno;
  } else if (S_ISDIR(st.st_mode)) {
    refusal = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowNotAFile();
  } else if (access == Access::kReadRequireWrite && posix::HasReadOnlyAttribute(st)) {
    refusal = EACCES;
  }
  if (refusal != 0) {
    ::close(fd);
    ThrowOsError(refusal);
  }
  // O_NONBLOCK has no effect on a regular file, so it can stay set.
  handle_ = fd;
  size_at_open_ = static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t InputFile::Size() const {
  struct stat st {};
  if (fstat(static_cast<int>(handle_), &st) != 0) ThrowLastOsError();
  return static_cast<std::uint64_t>(st.st_size);
}

void InputFile::Seek(std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) ThrowOsError(EINVAL);
  if (lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) < 0)
    ThrowLastOsError();
}

std::size_t InputFile::Read(void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) ThrowLastOsError();
  }
}

std::size_t InputFile::ReadAt(void* buffer, std::size_t size, std::uint64_t offset) const {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  for (;;) {
    const ssize_t n = ::pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) ThrowLastOsError();
  }
}

void InputFile::Close() noexcept {
  if (handle_ != kClosed) ::close(static_cast<int>(std::exchange(handle_, kClosed)));
}

}  // namespace tessaly::platform
