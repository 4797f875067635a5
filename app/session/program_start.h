#pragma once

#include <filesystem>
#include <string>

#include "app/session/program_options.h"

namespace tessaly::app {

// What every program checks before its session starts, in this order: the viewer's folder, then
// the game's folder named with --game-dir. Throws UsageError naming the problem, as each program
// reports bad usage; the viewer's folder comes back absolute.
std::filesystem::path CheckedStartFolders(const std::filesystem::path& viewer,
                                          const ProgramOptions& options);

// The save folder named with --save-dir as the session takes it: absolute, in UTF-8.
std::string AbsoluteSaveFolder(const std::string& saveDir);

}  // namespace tessaly::app
