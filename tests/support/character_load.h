#pragma once

#include <filesystem>
#include <string>

#include "base/errors.h"
#include "character/character.h"

namespace tessaly::testing {

// The load's error message, or "(loaded)".
inline std::string LoadError(const std::filesystem::path& path) {
  try {
    character::TCharacter character(path);
  } catch (const Error& e) {
    return e.what();
  }
  return "(loaded)";
}

}  // namespace tessaly::testing
