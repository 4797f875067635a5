// Any bytes as a text archive: its tables and every file's contents read, or a GameFileError,
// never a bad read, a hang or an allocation beyond what the bytes can describe. Every file's
// decoded bytes are kept until the end, as a reader keeping them all would: entries that decode
// far more than the archive's size between them show as memory (the run's RSS limit) or time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game_data/byte_reader.h"
#include "game_data/item_catalogue.h"
#include "game_data/text_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const tessaly::game_data::TextArchive arc(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.arc");
    std::vector<std::string> contents;
    tessaly::game_data::TagTexts tags;
    for (const auto& entry : arc.Entries()) {
      try {
        tessaly::game_data::AddTagTexts(contents.emplace_back(arc.Contents(entry)), tags);
      } catch (const tessaly::game_data::GameFileError&) {
      }
    }
    for (const auto& [tag, text] : tags) (void)tessaly::game_data::DisplayName(text);
  } catch (const tessaly::game_data::GameFileError&) {
  }
  return 0;
}
