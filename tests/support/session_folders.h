#pragma once

#include <filesystem>
#include <vector>

#include "app/session/debug_session.h"
#include "tests/support/temp_dir.h"

namespace tessaly::testing {

// A viewer folder whose INI file points at an empty save folder beside it, for the tests of the
// windows. Their session sees no other save folder and no running game, whatever the machine
// has: the search of the home and the look over the processes are the session tests' business.
struct SessionFolders {
  TempDir dir;
  std::filesystem::path viewer = dir.MakeDir("viewer");
  std::filesystem::path saves = dir.MakeDir("saves");

  SessionFolders() {
    dir.WriteFile("viewer/Tessaly.ini", "[PATHS]\r\nGD Save Path=" + saves.string() + "\r\n");
  }
  app::SessionEnvironment Environment(const std::filesystem::path& programPath) const {
    app::SessionEnvironment env{viewer, programPath};
    env.savePlaces = app::SavePlaces{};
    env.processes = [] { return std::vector<platform::ProcessEntry>{}; };
    return env;
  }
};

}  // namespace tessaly::testing
