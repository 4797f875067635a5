// Any bytes as a compressed file: Decompress restores them or throws the library's error, never
// crashes or waits; what it restores compresses and decompresses back to itself.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/errors.h"
#include "library/core/files.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder for this process, removed when it ends.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "decompress_fuzz.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& Base() {
  static const ScratchFolder scratch;
  return scratch.path;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path source = Base() / "in.z";
  const fs::path restored = Base() / "out";
  std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  try {
    tessaly::Files::Decompress(source.string(), restored.string());
  } catch (const tessaly::Error&) {
    return 0;
  }
  const fs::path again = Base() / "again.z";
  const fs::path back = Base() / "back";
  tessaly::Files::Compress(restored.string(), again.string());
  tessaly::Files::Decompress(again.string(), back.string());
  if (Read(back) != Read(restored)) std::abort();
  return 0;
}
