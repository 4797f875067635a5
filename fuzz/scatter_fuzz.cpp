// Any bytes as a gathered file: Scatter extracts members or throws one of the library's errors,
// never crashes, never allocates what the container cannot hold, and writes only directly into
// the target folder, whatever the stored names say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/errors.h"
#include "fuzz/scratch_folder.h"
#include "library/files/files.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Base() {
  static const tessaly::fuzz::ScratchFolder scratch("scatter_fuzz");
  return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path container = Base() / "in.vx";
  const fs::path out = Base() / "deep" / "out";
  fs::remove_all(Base() / "deep");
  fs::create_directories(out);
  std::ofstream(container, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  try {
    tessaly::Files::Scatter(container.string(), out.string(), false);
  } catch (const tessaly::Error&) {
  }
  // Nothing beside the target folder, nothing but plain files inside it.
  for (const auto& e : fs::directory_iterator(Base() / "deep"))
    if (e.path() != out) std::abort();
  for (const auto& e : fs::directory_iterator(out))
    if (!e.is_regular_file()) std::abort();
  for (const auto& e : fs::directory_iterator(Base()))
    if (e.path() != container && e.path() != Base() / "deep") std::abort();
  return 0;
}
