#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/input_file.h"
#include "platform/os_error.h"

namespace tessaly::platform {

OutputFile::OutputFile(const std::filesystem::path& path, Creation creation) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) ThrowNotAFile();
  const int how = creation == Creation::kNewOnly ? O_EXCL : O_TRUNC;
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | how | O_NONBLOCK | O_CLOEXEC, 0666);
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

void OutputFile::CopyFrom(InputFile& source, std::uint64_t size) {
  const int in = static_cast<int>(source.handle_);
  const int out = static_cast<int>(handle_);
  while (size > 0) {
    const auto ask = static_cast<std::size_t>(std::min<std::uint64_t>(size, 1u << 30));
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, ask, 0);
    if (n > 0) {
      size -= static_cast<std::uint64_t>(n);
    } else if (n == 0) {
      ThrowReadBeyondEnd();
    } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      // File systems or kernels that cannot copy between these two: through a buffer.
      break;
    } else if (errno != EINTR) {
      ThrowLastOsError();
    }
  }
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::unique_ptr<char[]> buffer;
  while (size > 0) {
    if (!buffer) buffer = std::make_unique<char[]>(kPiece);
    const std::size_t got =
        source.Read(buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(size, kPiece)));
    if (got == 0) ThrowReadBeyondEnd();
    Write(buffer.get(), got);
    size -= got;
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
