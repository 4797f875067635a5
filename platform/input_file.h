#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace tessaly::platform {

// An existing file opened for reading, from start to end or from where Seek puts it; closed when the object goes away.
// Failures throw IoError with the OS error's message ("The specified file was not found",
// "File access denied", ...). A pipe or device is refused (ThrowNotAFile) and never read.
class InputFile {
 public:
  enum class Access {
    kRead,
    // The file must also be writable by this process, although nothing is ever written to it:
    // a read-only file then fails to open with "File access denied".
    kReadRequireWrite,
    // Read only, and nobody else may write the file while it is open here (on Windows; other
    // systems have no such sharing modes, and this is kRead there). A file another program holds
    // open for writing fails to open.
    kReadDenyWrite,
  };

  InputFile(const std::filesystem::path& path, Access access);
  ~InputFile() { Close(); }
  InputFile(InputFile&& other) noexcept
      : handle_(std::exchange(other.handle_, kClosed)), size_at_open_(other.size_at_open_) {}
  InputFile& operator=(InputFile&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, kClosed);
      size_at_open_ = other.size_at_open_;
    }
    return *this;
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `size` bytes at the current position; returns how many were read, 0 at the end.
  std::size_t Read(void* buffer, std::size_t size);

  // Moves the position to `offset` bytes from the start (past the end, reads then give 0).
  void Seek(std::uint64_t offset);

  // Reads up to `size` bytes at `offset` from the start, 0 past the end. Several threads may read
  // so at once; where Read goes on from afterwards is not kept (Seek before it again).
  std::size_t ReadAt(void* buffer, std::size_t size, std::uint64_t offset) const;

  // The file's size in bytes as it is now.
  std::uint64_t Size() const;
  // Its size as the open found it, without asking the system again.
  std::uint64_t SizeAtOpen() const { return size_at_open_; }

 private:
  friend class OutputFile;  // copies from the handle directly

  // -1 is both the invalid file descriptor and INVALID_HANDLE_VALUE.
  static constexpr std::intptr_t kClosed = -1;

  void Close() noexcept;

  std::intptr_t handle_ = kClosed;  // a file descriptor or a HANDLE, per backend
  std::uint64_t size_at_open_ = 0;
};

}  // namespace tessaly::platform
