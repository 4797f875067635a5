#include "library/system/string_buffer.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "base/errors.h"
#include "base/text.h"

namespace tessaly {
namespace {

// The size the block gets: btUnicode buffers hold whole 16-bit units.
int32_t BlockSize(int32_t requested, TStringBuffer::TBufferType type) {
  if (requested < 0) throw std::bad_alloc();
  if (type == TStringBuffer::TBufferType::btUnicode && requested % 2 != 0) {
    if (requested == std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
    return requested + 1;
  }
  return requested;
}

int32_t UnicodeBlockSize(size_t units) {
  if (units > (static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 2) / 2)
    throw std::bad_alloc();
  return static_cast<int32_t>(units * 2 + 2);
}

std::string LowBytes(std::u16string_view units) {
  std::string out(units.size(), '\0');
  for (size_t i = 0; i < units.size(); ++i) out[i] = static_cast<char>(units[i] & 0xFF);
  return out;
}

}  // namespace

std::string AnsiAsUni(std::string_view AText) {
  return text::BytesToUtf8(AText);
}

std::string UniAsAnsi(std::string_view AText) {
  return LowBytes(text::Utf8ToUtf16(AText));
}

TStringBuffer::TStringBuffer(std::string_view AString) : FBufferType(TBufferType::btUnicode) {
  const std::u16string units = text::Utf8ToUtf16(AString);
  FBufLen = UnicodeBlockSize(units.size());
  FBuffer = std::make_unique<uint8_t[]>(FBufLen);  // value-initialised: the zero unit is there
  std::memcpy(FBuffer.get(), units.data(), units.size() * sizeof(char16_t));
}

TStringBuffer::TStringBuffer(int32_t ABufferSize, TBufferType ABufferType)
    : FBufferType(ABufferType),
      FBufLen(BlockSize(ABufferSize, ABufferType)),
      FBuffer(std::make_unique<uint8_t[]>(FBufLen)) {}

std::u16string TStringBuffer::UnitsToZero() const {
  std::u16string units;
  const int32_t count = FBufLen / 2;
  for (int32_t i = 0; i < count; ++i) {
    char16_t unit;
    std::memcpy(&unit, FBuffer.get() + 2 * i, sizeof unit);
    if (unit == 0) break;
    units += unit;
  }
  return units;
}

std::string_view TStringBuffer::BytesToZero() const {
  const auto* bytes = reinterpret_cast<const char*>(FBuffer.get());
  const void* zero = std::memchr(bytes, 0, FBufLen);
  const size_t length = zero ? static_cast<const char*>(zero) - bytes : FBufLen;
  return std::string_view(bytes, length);
}

std::string TStringBuffer::BufferToText() const {
  if (FBufferType == TBufferType::btUnicode) return text::Utf16ToUtf8(UnitsToZero());
  return text::BytesToUtf8(BytesToZero());
}

std::string TStringBuffer::BufferAsAnsi() const {
  if (FBufferType == TBufferType::btAnsi) return std::string(BytesToZero());
  return LowBytes(UnitsToZero());
}

void TStringBuffer::Assign(const void* ABufferPointer) {
  if (FBufLen > 0) std::memcpy(FBuffer.get(), ABufferPointer, FBufLen);
}

void TStringBuffer::FillBytes(uint8_t AValue) {
  if (FBufLen > 0) std::memset(FBuffer.get(), AValue, FBufLen);
}

void TStringBuffer::FillWords(uint16_t AValue) {
  if (FBufLen % 2 != 0) throw Error("Base64.FillWords() - Buffer is not a multiple of WORD.");
  for (int32_t i = 0; i < FBufLen; i += 2) std::memcpy(FBuffer.get() + i, &AValue, sizeof AValue);
}

void TStringBuffer::SetByte(int32_t AIndex, uint8_t AValue) {
  if (AIndex < 0 || AIndex >= FBufLen)
    throw std::out_of_range("TStringBuffer.SetByte - index outside the buffer");
  FBuffer[AIndex] = AValue;
}

}  // namespace tessaly
