#pragma once

#include <filesystem>
#include <string>

namespace tessaly::game_data {

// The whole of a game file. Throws IoError (naming the file) when it cannot be read, and
// GameFileError when it is larger than a game file can be.
std::string ReadWholeFile(const std::filesystem::path& path);

// The path as shown in messages (UTF-8).
std::string PathText(const std::filesystem::path& path);

}  // namespace tessaly::game_data
