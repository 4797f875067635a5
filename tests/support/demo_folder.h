#pragma once

#include <filesystem>

namespace tessaly::testing {

// The bundled demo: <root>/viewer (a viewer folder with a Tessaly.ini written on Windows) and
// <root>/saves/main with a matching character, a misnamed one, a damaged save file, an empty
// save file, a "_" folder without a save file and a folder that is no character directory.
void WriteDemo(const std::filesystem::path& root);

// A save folder of `count` characters of realistic size (a few dozen KB each, with sacks),
// for timing whole runs.
void WriteLargeSaveFolder(const std::filesystem::path& saveFolder, int count);

}  // namespace tessaly::testing
