#pragma once

#include <filesystem>
#include <string_view>

// Whole-call operations on a log file: each opens, acts and closes, so nothing stays open
// between log lines. Failures throw IoError with the OS message.
namespace tessaly::platform {

// Appends the bytes at the end of an existing file; a missing file is an error, not created.
void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes);

// Makes sure a file exists at the path, creating it empty when missing. An existing file keeps
// its content, so lines another writer put there in the meantime are not lost.
void CreateFileIfMissing(const std::filesystem::path& path);

}  // namespace tessaly::platform
