#include "app/session/game_process.h"

#include "base/text.h"
#include "platform/os_error.h"

namespace tessaly::app {

std::optional<platform::ProcessEntry> FindGameProcess(
    const std::vector<platform::ProcessEntry>& processes) {
  for (const auto& process : processes) {
    if (text::SameIgnoringCase(process.exeName, kGameProgram) ||
        text::SameIgnoringCase(process.commandName, kGameProgram))
      return process;
  }
  return std::nullopt;
}

std::string GameRunningNote(const platform::ProcessEntry& game) {
  return "NOTE : Grim Dawn is running (process " + std::to_string(game.pid) +
         "); it may be writing the save files while they are checked: run the test again after "
         "leaving the game.";
}

std::string LoadErrorWhileGameRuns(const std::string& error, int osCode) {
  if (!platform::IsSharingViolation(osCode)) return error;
  return "Grim Dawn is running and holds the save file open (" + error + ")";
}

}  // namespace tessaly::app
