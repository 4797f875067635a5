#include <lz4.h>

#include <climits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

constexpr uint32_t kAdlerModulus = 65521;
// The largest run whose sums cannot overflow 32 bits before they are reduced.
constexpr size_t kAdlerRun = 5552;

// The sums over `n` bytes, a byte at a time.
void AddBytes(const unsigned char* p, size_t n, uint32_t& a, uint32_t& b) {
  for (size_t i = 0; i < n; ++i) {
    a += p[i];
    b += a;
  }
}

#if defined(__SSE2__)
// The sums over `n` bytes, a multiple of 16 no larger than a run, 16 at a time: the bytes' sum
// goes to a, and to b each byte weighted by how many of the run's sums still include it. Sums
// wrap as the plain loop's would not, but a run's b fits in 32 bits, so the wrapped one is exact.
void AddBlocks(const unsigned char* p, size_t n, uint32_t& a, uint32_t& b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sums = zero, weighted = zero, sumsBefore = zero;
  for (const unsigned char* end = p + n; p != end; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    sumsBefore = _mm_add_epi32(sumsBefore, sums);
    sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
    const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights);
    const __m128i last = _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights);
    weighted = _mm_add_epi32(weighted, _mm_add_epi32(first, last));
  }
  const auto total = [](__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
  };
  b += static_cast<uint32_t>(n) * a + 16 * total(sumsBefore) + total(weighted);
  a += total(sums);
}
#else
void AddBlocks(const unsigned char* p, size_t n, uint32_t& a, uint32_t& b) {
  AddBytes(p, n, a, b);
}
#endif

}  // namespace

uint32_t Adler32(std::string_view bytes, uint32_t before) {
  uint32_t a = before & 0xFFFF, b = before >> 16;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t left = bytes.size(); left > 0;) {
    const size_t n = left < kAdlerRun ? left : kAdlerRun;
    const size_t blocks = n & ~size_t{15};
    AddBlocks(p, blocks, a, b);
    AddBytes(p + blocks, n - blocks, a, b);
    a %= kAdlerModulus;
    b %= kAdlerModulus;
    p += n;
    left -= n;
  }
  return b << 16 | a;
}

}  // namespace tessaly::game_data
