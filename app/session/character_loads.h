#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "character/models.h"

namespace tessaly::app {

// What the run found for one candidate directory.
struct CharacterOutcome {
  enum class Kind { Matching, NameMismatch, Error };
  std::string directory;
  Kind kind = Kind::Error;
  std::string error;  // the loader's message when kind is Error
  int osError = 0;    // the system's error code when the file itself failed (IoError)
  // The loaded records when the character loaded.
  std::optional<character::TCharacterHeader> header;
  std::optional<character::TCharacterInfo> info;
  std::optional<character::TCharacterStats> stats;
  std::optional<character::TCharacterEquipment> equipment;
};

// A character folder whose save file the listing found.
struct SaveToLoad {
  std::string directory;
  std::filesystem::path saveFile;
  // What the listing's look at the save file gave (platform::FileKind).
  uint32_t saveFileKind = 0;
};

// Loads every save file and gives each one's outcome in the order given, whichever load ends
// first. A file kept only online is not opened; a load that fails is an Error outcome with the
// loader's message. `threads` loads run at once; every save file is closed again when this
// returns.
std::vector<CharacterOutcome> LoadCharacters(const std::vector<SaveToLoad>& saves,
                                             unsigned threads);

// How many loads to run at once for `count` save files: one for as many as a player has (a
// thread costs more to start than a load takes), up to four for hundreds.
unsigned LoadThreadsFor(std::size_t count);

}  // namespace tessaly::app
