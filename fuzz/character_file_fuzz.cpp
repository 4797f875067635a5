// Any bytes as a save file: a loaded character or an Error, never a bad read or a runaway
// allocation. An input whose first byte is odd (a plain "GDCX" starts with 0x47) gets the key
// word 0x55555555 put in front: the key is then 0 and every value reads as stored, so the fuzzer
// reaches the deeper blocks. Set TMPDIR to a memory file system for speed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/errors.h"
#include "character/character.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("character-fuzz-" + std::to_string(::getpid()) + ".gdc");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size > 0 && data[0] % 2 == 1) out.write("\x55\x55\x55\x55", 4);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    const tessaly::character::TCharacter character(path);
    (void)character.Header().DualName.size();
  } catch (const tessaly::Error&) {
  }
  return 0;
}
