#pragma once

#include <filesystem>
#include <string_view>

namespace tessaly::platform {

// Creates (or truncates) a file, writes the bytes and closes it. Each of the three steps that
// fails raises IoError with the OS message; a file created before a later failure stays behind.
void WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessaly::platform
