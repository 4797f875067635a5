// Any bytes as a compressed file: Decompress restores them or throws the library's error, never
// crashes or waits; what it restores compresses and decompresses back to itself. The same bytes
// as a file's content make that round trip too, so every input also runs a whole valid stream
// of its own through the decompressor (the seeds in fuzz/corpus are valid streams of each kind
// of block for the mutations to start from).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/errors.h"
#include "fuzz/scratch_folder.h"
#include "library/files/files.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Base() {
  static const tessaly::fuzz::ScratchFolder scratch("decompress_fuzz");
  return scratch.path;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compresses a file and restores it; anything but the same bytes is a fault.
void RoundTrip(const fs::path& original) {
  const fs::path again = Base() / "again.z";
  const fs::path back = Base() / "back";
  tessaly::Files::Compress(original.string(), again.string());
  tessaly::Files::Decompress(again.string(), back.string());
  if (Read(back) != Read(original)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path source = Base() / "in.z";
  const fs::path restored = Base() / "out";
  std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  RoundTrip(source);
  try {
    tessaly::Files::Decompress(source.string(), restored.string());
  } catch (const tessaly::Error&) {
    return 0;
  }
  RoundTrip(restored);
  return 0;
}
