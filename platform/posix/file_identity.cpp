/*
 * Answers questions about a path from its inode data, read anew on each call; failures yield false
 * or zero.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::platform {

// Follows links, so a link equals its target; an unreadable path does not even match itself.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {
  }, sb{};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

unsigned NameCount(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return 0;
  return static_cast<unsigned>(st.st_nlink);
}

// Judges a link by its own owner, not its target's.
bool OwnedByAnotherAccount(const std::filesystem::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && st.st_uid != geteuid();
}

}  // namespace tessaly::platform
