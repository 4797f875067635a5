#pragma once

#include <filesystem>

namespace tessaly::platform {

// True when both paths exist and name the same file, however they are spelt: through a symbolic
// link, a hard link or another route to it (same device and inode; on Windows the same volume
// and file ID). False when either is missing or cannot be looked at.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// True when the path's last part is a symbolic link (on Windows any reparse point: a symbolic
// link or a junction), whether or not it leads anywhere.
bool IsSymbolicLink(const std::filesystem::path& path);

// How many names (hard links) the file at `path` has; 0 when it is missing or cannot be looked at.
// A symbolic link is not followed.
unsigned NameCount(const std::filesystem::path& path);

// True when the file at `path` (a symbolic link not followed) belongs to an account other than
// the one this process runs as. Windows guards files by their access lists instead: false there.
bool OwnedByAnotherAccount(const std::filesystem::path& path);

}  // namespace tessaly::platform
