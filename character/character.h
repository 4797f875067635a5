#pragma once

#include <filesystem>

#include "character/character_file.h"
#include "character/models.h"

namespace tessaly::character {

// One character loaded from its save file. Construction either loads and checks the whole front
// of the file or throws Error with the message of the first failure, including failures to open
// it ("The specified file was not found", "File access denied", "Read beyond end of file" for a
// file shorter than its key, ...). The file stays open, for reading only, until destruction.
class TCharacter {
 public:
  explicit TCharacter(const std::filesystem::path& AFileName);

  const TCharacterHeader& Header() const { return FHeader; }
  const TCharacterInfo& Information() const { return FInfo; }
  const TCharacterStats& Stats() const { return FStats; }
  const TCharacterEquipment& Equipment() const { return FEquipment; }

 private:
  TCharacterFile FGdFile;
  TCharacterHeader FHeader;
  TCharacterInfo FInfo;
  TCharacterStats FStats;
  TCharacterEquipment FEquipment;
};

}  // namespace tessaly::character
