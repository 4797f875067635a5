// Any bytes as a Steam libraryfolders.vdf: a list of folders, never a bad read, a hang or memory
// that grows with the nesting.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_data/game_finder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)tessaly::game_data::SteamLibraries(
      std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
