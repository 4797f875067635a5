#include <lz4.h>

#include <climits>

#include "game_data/byte_reader.h"

namespace tessaly::game_data {

void DecompressLz4Block(std::string_view block, size_t size, std::string& out,
                        const std::string& file, std::string_view whatPart, std::string_view name) {
  const auto what = [&] { return std::string(whatPart) + std::string(name); };
  if (block.size() > static_cast<size_t>(INT_MAX) || size > static_cast<size_t>(INT_MAX))
    throw GameFileError(file, what() + " is larger than LZ4 can hold");
  const size_t start = out.size();
  out.resize(start + size);
  const int got = LZ4_decompress_safe(block.data(), out.data() + start,
                                      static_cast<int>(block.size()), static_cast<int>(size));
  if (got < 0) {
    out.resize(start);
    throw GameFileError(file, what() + " is not a whole LZ4 block or decodes to more than " +
                                  std::to_string(size) + " bytes");
  }
  if (static_cast<size_t>(got) != size) {
    out.resize(start);
    throw GameFileError(file, what() + " decodes to " + std::to_string(got) + " bytes, not " +
                                  std::to_string(size));
  }
}

std::string_view DecompressLz4BlockReusing(std::string_view block, size_t size,
                                           std::string& buffer, const std::string& file,
                                           std::string_view whatPart, std::string_view name) {
  const auto what = [&] { return std::string(whatPart) + std::string(name); };
  if (block.size() > static_cast<size_t>(INT_MAX) || size > static_cast<size_t>(INT_MAX))
    throw GameFileError(file, what() + " is larger than LZ4 can hold");
  if (buffer.size() < size) buffer.resize(size);
  const int got = LZ4_decompress_safe(block.data(), buffer.data(), static_cast<int>(block.size()),
                                      static_cast<int>(size));
  if (got < 0)
    throw GameFileError(file, what() + " is not a whole LZ4 block or decodes to more than " +
                                  std::to_string(size) + " bytes");
  if (static_cast<size_t>(got) != size)
    throw GameFileError(file, what() + " decodes to " + std::to_string(got) + " bytes, not " +
                                  std::to_string(size));
  return std::string_view(buffer).substr(0, size);
}

uint32_t Adler32(std::string_view bytes, uint32_t before) {
  constexpr uint32_t kModulus = 65521;
  // The largest run whose sums cannot overflow 32 bits before they are reduced.
  constexpr size_t kRun = 5552;
  uint32_t a = before & 0xFFFF, b = before >> 16;
  while (!bytes.empty()) {
    const size_t n = bytes.size() < kRun ? bytes.size() : kRun;
    for (size_t i = 0; i < n; ++i) {
      a += static_cast<unsigned char>(bytes[i]);
      b += a;
    }
    a %= kModulus;
    b %= kModulus;
    bytes.remove_prefix(n);
  }
  return b << 16 | a;
}

}  // namespace tessaly::game_data
