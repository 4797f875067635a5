#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_snapshot.h"

namespace tessaly::app {

inline constexpr std::string_view kGameProgram = "Grim Dawn.exe";

// The game among the running processes: a process whose executable or command name is the game's
// program (without regard to case), the latter for the game run by Wine or Proton. The snapshot
// must hold command names (SnapshotDetail::kNamesAndCommands).
std::optional<platform::ProcessEntry> FindGameProcess(
    const std::vector<platform::ProcessEntry>& processes);

// The line after the verdict while the game runs.
std::string GameRunningNote(const platform::ProcessEntry& game);

// A save file's load error as shown while the game runs: a sharing violation (OS code `osCode`)
// is the game holding the file open, which the system's words do not tell a player.
std::string LoadErrorWhileGameRuns(const std::string& error, int osCode);

}  // namespace tessaly::app
