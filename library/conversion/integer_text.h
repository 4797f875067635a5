#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaly {

// Integer text as the platform reads it: leading blanks, an optional sign, then decimal digits
// or "$"/"0x" and hexadecimal digits, nothing after. Hexadecimal may use all 32 bits. Empty when
// the text is no such number or does not fit.
std::optional<int32_t> ReadInteger(std::string_view text);

}  // namespace tessaly
