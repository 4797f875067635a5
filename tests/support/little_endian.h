#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian numbers written into the bytes of a file being built for a test.
namespace tessaly::testing {

using Bytes = std::vector<uint8_t>;

// Appended at the end.
inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF), Put16(b, v >> 16);
}

// Written over the bytes at `at`.
inline void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF, b[at + 1] = v >> 8;
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

}  // namespace tessaly::testing
