#pragma once

#include <cstddef>
#include <cstdint>

// Numbers as the game's files and Windows' file formats store them: least significant byte
// first. The callers check that the bytes are there; these only put them together.
namespace tessaly::little_endian {

// The `count` (at most 8) bytes at `bytes`.
inline uint64_t Read(const void* bytes, size_t count) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= uint64_t{p[i]} << (8 * i);
  return value;
}

inline uint16_t Read16(const void* bytes) {
  return static_cast<uint16_t>(Read(bytes, 2));
}
inline uint32_t Read32(const void* bytes) {
  return static_cast<uint32_t>(Read(bytes, 4));
}
inline uint64_t Read64(const void* bytes) {
  return Read(bytes, 8);
}

}  // namespace tessaly::little_endian
