#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace tessaly::platform {

class InputFile;

// A file created (or truncated) for writing from start to end; closed when the object goes away.
// Failures throw IoError with the OS error's message. A path naming a pipe or device is refused
// (ThrowNotAFile) without waiting on it.
class OutputFile {
 public:
  enum class Creation {
    kCreateOrTruncate,
    // Only a new file: anything at the path, a symbolic link included, fails the open.
    kNewOnly,
  };

  explicit OutputFile(const std::filesystem::path& path,
                      Creation creation = Creation::kCreateOrTruncate);
  ~OutputFile() { CloseQuietly(); }
  OutputFile(OutputFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}
  OutputFile& operator=(OutputFile&& other) noexcept {
    if (this != &other) {
      CloseQuietly();
      handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all `size` bytes at the current position.
  void Write(const void* data, std::size_t size);

  // Appends exactly `size` bytes read from `source` at its current position, which moves on by
  // as much. Where the system can, it copies them itself without passing them through the
  // program. Throws the read-beyond-end error when `source` ends first; what was copied stays.
  void CopyFrom(InputFile& source, std::uint64_t size);

  // Closes the file, reporting a failure the system only shows then (a full disk on a network
  // share). Further calls do nothing.
  void Close();

 private:
  static constexpr std::intptr_t kClosed = -1;

  void CloseQuietly() noexcept;

  std::intptr_t handle_ = kClosed;  // a file descriptor or a HANDLE, per backend
};

}  // namespace tessaly::platform
