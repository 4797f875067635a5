/*
 * Reads a whole text as one 32-bit integer, digit by digit, and returns nothing as soon as a
 * character or the size is wrong.
 */
#include "library/conversion/integer_text.h"

namespace tessaly {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> ReadInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  unsigned radix = 10;
  if (i < text.size() && text[i] == '$') {
    radix = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    radix = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  const uint64_t limit = radix == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) return std::nullopt;
    value = value * radix + static_cast<unsigned>(digit);
    // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication and
    // cannot overflow 64 bits.
    if (value > limit) return std::nullopt;
  }
  // Wrapping to 32 bits yields the signed result: $FFFFFFFF reads as -1, and -2147483648 fits
  // although its magnitude does not.
  const auto bits = static_cast<uint32_t>(negative ? 0u - value : value);
  return static_cast<int32_t>(bits);
}

}  // namespace tessaly
