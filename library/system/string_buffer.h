#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessaly {

// Byte for character, without any code page: each byte b becomes the character U+00b.
// The result is UTF-8 text.
std::string AnsiAsUni(std::string_view AText);
// Each UTF-16 code unit of the UTF-8 text AText becomes its low byte.
std::string UniAsAnsi(std::string_view AText);

// A block of raw memory of a fixed size that system calls write into or read from, read back
// as text up to its first zero. The block is allocated once and never resized.
class TStringBuffer {
 public:
  enum class TBufferType { btAnsi, btUnicode };
  using PByteArray = uint8_t*;

  // A btUnicode buffer of 2 * length + 2 bytes: the UTF-16 code units of AString and one zero.
  explicit TStringBuffer(std::string_view AString);
  // ABufferSize zero bytes; one more for an odd btUnicode size, which must hold whole units.
  // A negative size throws std::bad_alloc, as an allocation that cannot be met.
  TStringBuffer(int32_t ABufferSize, TBufferType ABufferType);

  TStringBuffer(const TStringBuffer&) = delete;
  TStringBuffer& operator=(const TStringBuffer&) = delete;

  PByteArray Address() const { return FBuffer.get(); }
  int32_t BufferSize() const { return FBufLen; }
  TBufferType BufferType() const { return FBufferType; }

  // The text up to the first zero character (btUnicode) or byte (btAnsi, byte for character).
  std::string ToString() const { return BufferToText(); }
  std::string BufferAsUni() const { return BufferToText(); }
  // 8-bit text up to the first zero: a btUnicode buffer gives each unit's low byte.
  std::string BufferAsAnsi() const;

  // Copies BufferSize() bytes from ABufferPointer, which must have that many readable bytes.
  void Assign(const void* ABufferPointer);
  void FillBytes(uint8_t AValue);
  // Throws Error("Base64.FillWords() - Buffer is not a multiple of WORD.") for an odd size,
  // leaving the buffer unchanged.
  void FillWords(uint16_t AValue);
  // Throws std::out_of_range for an index outside 0 .. BufferSize() - 1.
  void SetByte(int32_t AIndex, uint8_t AValue);

 private:
  std::string BufferToText() const;
  // The 16-bit units before the first zero unit.
  std::u16string UnitsToZero() const;
  // The bytes before the first zero byte.
  std::string_view BytesToZero() const;

  TBufferType FBufferType;
  int32_t FBufLen;
  std::unique_ptr<uint8_t[]> FBuffer;
};

}  // namespace tessaly
