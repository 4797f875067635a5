#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tessaly::platform {

// An existing file opened for reading from start to end; closed when the object goes away.
// Failures throw IoError with the OS error's message ("The specified file was not found",
// "File access denied", ...).
class InputFile {
 public:
  enum class Access {
    kRead,
    // The file must also be writable by this process, although nothing is ever written to it:
    // a read-only file then fails to open with "File access denied".
    kReadRequireWrite,
  };

  InputFile(const std::filesystem::path& path, Access access);
  ~InputFile();
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `size` bytes at the current position; returns how many were read, 0 at the end.
  std::size_t Read(void* buffer, std::size_t size);

 private:
  void Close() noexcept;

  std::intptr_t handle_;  // a file descriptor or a HANDLE, per backend
};

}  // namespace tessaly::platform
