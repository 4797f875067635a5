#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/little_endian.h"

namespace tessaly::game_data {

// A damaged game file: the message names the file and what is wrong with it.
class GameFileError : public Error {
 public:
  GameFileError(const std::string& file, const std::string& what) : Error(file + ": " + what) {}
};

// Little-endian reads from a byte range that refuse to go past its end.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, const std::string& file, size_t position = 0)
      : bytes_(bytes), file_(file), position_(position) {}
  // Bytes that start at offset `base` of the file: positions and errors give offsets in the file.
  ByteReader(std::string_view bytes, const std::string& file, uint64_t base, size_t position)
      : bytes_(bytes), file_(file), position_(position), base_(base) {}

  uint64_t Position() const { return base_ + position_; }
  size_t Remaining() const { return position_ <= bytes_.size() ? bytes_.size() - position_ : 0; }
  bool AtEnd() const { return position_ >= bytes_.size(); }

  // `what` names the value in the error when the bytes end before it.
  uint16_t U16(const char* what) { return static_cast<uint16_t>(Take(2, what)); }
  uint32_t U32(const char* what) { return static_cast<uint32_t>(Take(4, what)); }
  uint64_t U64(const char* what) { return Take(8, what); }
  std::string_view Bytes(uint64_t count, const char* what) {
    Need(count, what);
    const std::string_view part = bytes_.substr(position_, static_cast<size_t>(count));
    position_ += static_cast<size_t>(count);
    return part;
  }
  void Skip(uint64_t count, const char* what) { Bytes(count, what); }

  [[noreturn]] void Fail(const std::string& what) const { throw GameFileError(file_, what); }

 private:
  void Need(uint64_t count, const char* what) const {
    if (count > Remaining())
      Fail(std::string(what) + " at offset " + std::to_string(base_ + position_) +
           " runs past the end (" + std::to_string(base_ + bytes_.size()) + " bytes)");
  }
  uint64_t Take(size_t count, const char* what) {
    Need(count, what);
    const uint64_t value = little_endian::Read(bytes_.data() + position_, count);
    position_ += count;
    return value;
  }

  std::string_view bytes_;
  const std::string& file_;
  size_t position_;
  uint64_t base_ = 0;
};

// The most bytes the contents of one game file may decode to, all together. The game's own files
// decode to a few times their size; LZ4 alone allows 255 times, and entries sharing their bytes
// allow any amount, so a small crafted file could otherwise take gigabytes. 64 times leaves real
// files far inside it, and 1 GiB bounds what a large file may take.
inline uint64_t DecodedByteLimit(uint64_t fileSize) {
  constexpr uint64_t kMost = uint64_t{1} << 30;
  return fileSize < kMost / 64 ? fileSize * 64 : kMost;
}

// The Adler-32 checksum of `bytes` (1 for none); given the checksum of the bytes before them as
// `before`, the checksum of both together.
uint32_t Adler32(std::string_view bytes, uint32_t before = 1);

// Decompresses one LZ4 block (no frame) into exactly `size` bytes appended to `out`; `what` and
// `name` together name the block in the error when it is damaged or decodes to another size.
void DecompressLz4Block(std::string_view block, size_t size, std::string& out,
                        const std::string& file, std::string_view what, std::string_view name);

// The same block decoded into the front of `buffer`, which is never shrunk: reused from block
// to block it seldom grows, and only growing zero-fills. The bytes returned view `buffer`.
std::string_view DecompressLz4BlockReusing(std::string_view block, size_t size,
                                           std::string& buffer, const std::string& file,
                                           std::string_view whatPart, std::string_view name);

}  // namespace tessaly::game_data
