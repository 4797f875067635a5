#pragma once

#include <filesystem>
#include <string_view>

// Whole-call writes: each opens, acts and closes, so nothing stays open between calls. Failures
// raise IoError with the OS message. A path naming a pipe or device instead of a file is refused
// (ThrowNotAFile) without waiting on it, and a read-only file is refused for every user. A path
// that is a symbolic link is refused (ThrowSymbolicLink), never written through: the file it
// leads to may be another account's.
namespace tessaly::platform {

// Creates (or truncates) a file, writes the bytes and closes it. A file created before a later
// step failed stays behind.
void WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Appends the bytes at the end of an existing file; a missing file is an error, not created.
void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes);

// Appends a line (the bytes end with their own line end) to an existing file, so that it starts
// a line of its own: when the file does not end with a line end (its writer was stopped in the
// middle of a line) that line is ended first, with CRLF or the LF after a lone CR.
void AppendLineToExistingFile(const std::filesystem::path& path, std::string_view line);

// Makes sure a file exists at the path, creating it empty when missing. An existing file keeps
// its content, so lines another writer put there in the meantime are not lost. True when this
// call made the file; of several callers racing for a missing one, only one gets true.
bool CreateFileIfMissing(const std::filesystem::path& path);

}  // namespace tessaly::platform
