#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "character/models.h"
#include "platform/input_file.h"

namespace tessaly::character {

// A character save file read as a stream of values scrambled with a rolling key. The key comes
// from the file's first four bytes; every read descrambles with the key as it stood before the
// read and then (mostly) rolls it forward with the raw bytes read. Reads go strictly forward.
//
// Failures throw Error: "Read beyond end of file" when the file ends inside a read, the OS
// error's text when it cannot be opened or read, a check's own message in the block readers.
// After a failure the reader must not be used again.
class TCharacterFile {
 public:
  static constexpr std::size_t kDefaultReadSize = 64 * 1024;

  // Opens the file and sets up the key. The file is opened with write access although nothing is
  // ever written, so a read-only save is refused ("File access denied") as the game would find it
  // unusable. `readSize` is how many bytes are asked of the OS at a time (at most 1 MiB).
  explicit TCharacterFile(const std::filesystem::path& AFileName,
                          std::size_t readSize = kDefaultReadSize);
  ~TCharacterFile();
  TCharacterFile(TCharacterFile&&) noexcept;
  TCharacterFile& operator=(TCharacterFile&&) noexcept;
  TCharacterFile(const TCharacterFile&) = delete;
  TCharacterFile& operator=(const TCharacterFile&) = delete;

  std::uint32_t ReadInt(bool AUpdateKey);
  std::uint8_t ReadByte();
  // Both bytes descrambled with one key, unlike two ReadByte calls.
  std::uint16_t ReadWord();
  float ReadFloat();
  // Length-prefixed 8-bit text; each byte becomes the character of the same number.
  std::string ReadAnsiString();
  // Length-prefixed UTF-16 text (length in code units), each unit read as two bytes, low first.
  std::string ReadWideString();

  // Block readers: each replaces the whole record. Call them in file order.
  void ReadHeader(TCharacterHeader& AHeader);
  void ReadInformation(TCharacterInfo& AInfo);
  void ReadStats(TCharacterStats& AStats);
  void ReadEquipment(TCharacterEquipment& AEquipment);

  // Byte offset of the next unread byte from the start of the file (the key bytes included).
  std::uint64_t Position() const { return buffer_offset_ + next_; }
  std::uint32_t Key() const { return FKey; }
  const std::array<std::uint32_t, 256>& Table() const { return FTable; }

 private:
  void InitKey();
  void UpdateKey(const std::uint8_t* bytes, std::size_t count);
  // Makes at least `count` (at most 4) unread bytes available in the buffer, or throws.
  void Need(std::size_t count);
  const std::uint8_t* Take(std::size_t count);
  // Refills the buffer when it is used up; throws at the end of the file.
  void NeedSome();
  // Reads a string's stored length and fails at once when the file holds fewer bytes after it
  // than the string needs ("Read beyond end of file") or the string would be longer than any
  // save holds ("Invalid string length " and the length), so a damaged length costs neither
  // memory nor a read through the file.
  std::uint32_t ReadLength(std::uint64_t bytesPerUnit);
  // ReadLength's checks once the quick test has failed: looks at the file's size again.
  void CheckLength(std::uint32_t length, std::uint64_t needed);
  // Reads a string's length and runs through its bytes the way ReadAnsiString does, without
  // keeping them: discarded strings move the key all the same.
  void SkipAnsiString();
  // Reads `count` dwords that move the key and are not kept, in one step when they are buffered.
  void SkipInts(std::size_t count);
  // The rest of a skipped string that runs past the buffered bytes.
  void SkipBeyondBuffer(std::uint32_t left);
  std::uint32_t ReadBlockStart(std::uint32_t id);
  void CheckBlockEnd(std::uint64_t start, std::uint32_t length, const char* sizeMessage,
                     const char* crcMessage);
  // An item record; returns its record path only when asked to keep it.
  void ReadItem(std::string* recordPath);
  void ReadSack();
  // ReadItem(nullptr) and the two dwords after it in one pass, when the buffer holds all of them;
  // false, having read nothing, when it does not.
  bool SkipBufferedSackItem();
  std::string ReadEquipped();

  std::uint32_t FKey = 0;
  std::array<std::uint32_t, 256> FTable{};
  platform::InputFile FCharFile;

  // Bytes read ahead: FBuffer[next_, end_) are unread; FBuffer[0] is at file offset buffer_offset_.
  std::size_t read_size_;
  std::unique_ptr<std::uint8_t[]> FBuffer;
  std::size_t capacity_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint64_t buffer_offset_ = 0;
  std::uint64_t file_size_ = 0;  // as at the last look; a file may still grow while it is read
};

// The reads of single values are inline: the block readers make hundreds of thousands of them on
// a large inventory.

inline void TCharacterFile::UpdateKey(const std::uint8_t* bytes, std::size_t count) {
  // The raw bytes drive the update, never the descrambled ones. The key moves by the XOR of one
  // table entry per byte, in any order, so two running values halve the chain of dependent steps.
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    a ^= FTable[bytes[i]];
    b ^= FTable[bytes[i + 1]];
    a ^= FTable[bytes[i + 2]];
    b ^= FTable[bytes[i + 3]];
    a ^= FTable[bytes[i + 4]];
    b ^= FTable[bytes[i + 5]];
    a ^= FTable[bytes[i + 6]];
    b ^= FTable[bytes[i + 7]];
  }
  for (; i < count; ++i) a ^= FTable[bytes[i]];
  FKey ^= a ^ b;
}

inline const std::uint8_t* TCharacterFile::Take(std::size_t count) {
  if (end_ - next_ < count) Need(count);
  const std::uint8_t* p = FBuffer.get() + next_;
  next_ += count;
  return p;
}

inline std::uint32_t TCharacterFile::ReadInt(bool AUpdateKey) {
  const std::uint8_t* raw = Take(4);
  const std::uint32_t value = (std::uint32_t{raw[0]} | std::uint32_t{raw[1]} << 8 |
                               std::uint32_t{raw[2]} << 16 | std::uint32_t{raw[3]} << 24) ^
                              FKey;
  if (AUpdateKey) UpdateKey(raw, 4);
  return value;
}

inline std::uint8_t TCharacterFile::ReadByte() {
  const std::uint8_t* raw = Take(1);
  const auto value = static_cast<std::uint8_t>(*raw ^ FKey);
  UpdateKey(raw, 1);
  return value;
}

}  // namespace tessaly::character
