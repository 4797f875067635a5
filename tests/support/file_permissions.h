#pragma once

#include <filesystem>

// The POSIX stand-ins for the read-only attribute; on Windows the library maps both to it.
namespace tessaly::testing {

// Takes the write permission from owner, group and others, leaving the rest as it was.
inline void RemoveWritePermissions(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Sets the permissions to reading for everyone and nothing else (r--r--r--).
inline void MakeReadableOnlyForEveryone(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace tessaly::testing
