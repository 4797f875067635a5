#pragma once

#include <optional>
#include <string>

#include "character/models.h"

namespace tessaly::app {

// What the run found for one candidate directory.
struct CharacterOutcome {
  enum class Kind { Matching, NameMismatch, Error };
  std::string directory;
  Kind kind = Kind::Error;
  std::string error;  // the loader's message when kind is Error
  // The loaded records when the character loaded.
  std::optional<character::TCharacterHeader> header;
  std::optional<character::TCharacterInfo> info;
  std::optional<character::TCharacterStats> stats;
  std::optional<character::TCharacterEquipment> equipment;
};

}  // namespace tessaly::app
