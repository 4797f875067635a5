#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/errors.h"

namespace tessaly::platform {

// A file holding more bytes than its reader takes; each caller words its own message.
class FileTooLarge : public Error {
 public:
  explicit FileTooLarge(std::uint64_t maxBytes)
      : Error("more than " + std::to_string(maxBytes) + " bytes"), max_bytes_(maxBytes) {}
  std::uint64_t MaxBytes() const noexcept { return max_bytes_; }

 private:
  std::uint64_t max_bytes_;
};

// The whole of a regular file of at most `maxBytes` bytes. A pipe or device is refused unread as
// InputFile refuses it, and OS failures throw IoError as InputFile does. A file larger than
// `maxBytes` throws FileTooLarge, also when it grows past that while it is read: the cap bounds
// what is held in memory, not what the file said its size was.
std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes);

}  // namespace tessaly::platform
