#pragma once

#include <filesystem>
#include <string_view>

// Whole-call writes: each opens, acts and closes, so nothing stays open between calls. Failures
// raise IoError with the OS message.
namespace tessaly::platform {

// Creates (or truncates) a file, writes the bytes and closes it. A file created before a later
// step failed stays behind.
void WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Appends the bytes at the end of an existing file; a missing file is an error, not created.
void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes);

// Makes sure a file exists at the path, creating it empty when missing. An existing file keeps
// its content, so lines another writer put there in the meantime are not lost.
void CreateFileIfMissing(const std::filesystem::path& path);

}  // namespace tessaly::platform
