#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tessaly::game_data {

// The whole of a game file. Throws IoError (naming the file) when it cannot be read, and
// GameFileError when it is larger than a game file can be.
std::string ReadWholeFile(const std::filesystem::path& path);
// The same, with the first `headSize` bytes (fewer when the file is shorter) given to `checkHead`
// before anything else is read or the size is judged: a file that is not of its kind is refused
// without reading it all, whatever its size.
std::string ReadWholeFile(const std::filesystem::path& path, size_t headSize,
                          const std::function<void(std::string_view head)>& checkHead);

// The path as shown in messages (UTF-8).
std::string PathText(const std::filesystem::path& path);

}  // namespace tessaly::game_data
