#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_file.h"

namespace tessaly::game_data {

// Room for bytes read from a file, reused from read to read. It grows without being zero-filled
// first: the read overwrites it anyway.
class ReadBuffer {
 public:
  char* Room(size_t size);

 private:
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
};

// The bytes of one game file: held whole when given so, or read from the file range by range as
// they are asked for, so that only the parts a reader needs are ever in memory. Several threads
// may ask for ranges at once, each into its own room.
class ByteSource {
 public:
  // Bytes held whole; `file` names them in errors.
  ByteSource(std::string bytes, std::string file);
  // The file opened. The first `headSize` bytes (fewer when the file is shorter) go to
  // `checkHead` before its size is judged: a file that is not of its kind is refused first,
  // whatever its size. Throws IoError (naming the file) when it cannot be opened or read, and
  // GameFileError when it is larger than a game file can be.
  ByteSource(const std::filesystem::path& path, size_t headSize,
             const std::function<void(std::string_view head)>& checkHead);

  const std::string& File() const { return file_; }
  uint64_t Size() const { return size_; }
  // Whether the bytes are all in memory: Range then reads nothing and needs no room.
  bool HoldsWhole() const { return !in_; }

  // The `size` bytes at `offset`, which the caller has checked lie within Size(): a view of the
  // held bytes, or of `buffer` they were read into (valid until its next use). A file that has
  // become shorter since it was opened throws GameFileError.
  std::string_view Range(uint64_t offset, size_t size, ReadBuffer& buffer) const;
  // The same, read into `room` (of at least `size` bytes) when the bytes are not held.
  std::string_view Range(uint64_t offset, size_t size, char* room) const;

 private:
  std::string whole_;
  std::optional<platform::InputFile> in_;
  uint64_t size_ = 0;
  std::string file_;
};

}  // namespace tessaly::game_data
