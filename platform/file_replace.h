#pragma once

#include <filesystem>

// Steps that move a file aside without a moment in which its name is missing. Failures throw
// IoError with the OS message.
namespace tessaly::platform {

// Gives an existing file a second name (a hard link); nothing may exist under `newName`. Fails
// where the file system has no hard links.
void LinkFile(const std::filesystem::path& existing, const std::filesystem::path& newName);

// Puts a new empty file at `path` in one step, replacing the file there: whoever looks finds the
// old file or the new one, never none. The new file is made beside it first.
void ReplaceWithEmptyFile(const std::filesystem::path& path);

}  // namespace tessaly::platform
