#include "platform/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/posix/read_only.h"

namespace tessaly::platform {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// `name` looked up beside the folder open as `folderFd` (AT_FDCWD: `name` is a path), links
// followed.
uint32_t AttributesAt(int folderFd, const char* name) {
  struct stat st {};
  uint32_t attributes = kAttrArchive;
  const bool found = fstatat(folderFd, name, &st, 0) == 0;
  if (found && S_ISDIR(st.st_mode)) attributes = kAttrDirectory;
  if ((found && posix::HasReadOnlyAttribute(st)) || faccessat(folderFd, name, W_OK, 0) != 0)
    attributes |= kAttrReadOnly;
  return attributes;
}

// The listing's own file type where it gives one; a link (to a folder, maybe) or an unknown type
// is looked at.
uint32_t KindAt(int folderFd, const dirent& d) {
  if (d.d_type == DT_DIR) return kAttrDirectory;
  if (d.d_type != DT_LNK && d.d_type != DT_UNKNOWN) return kAttrArchive;
  struct stat st {};
  return fstatat(folderFd, d.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode) ? kAttrDirectory
                                                                         : kAttrArchive;
}

std::vector<DirectoryEntry> List(const std::filesystem::path& folder, bool attributes) {
  std::vector<DirectoryEntry> entries;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return entries;
  const int folderFd = dirfd(dir.get());
  while (const dirent* d = readdir(dir.get())) {
    std::string name = d->d_name;
    // Dot names are the hidden entries here ("." and ".." among them).
    if (name.empty() || name[0] == '.') continue;
    entries.push_back(
        {std::move(name), attributes ? AttributesAt(folderFd, d->d_name) : KindAt(folderFd, *d)});
  }
  return entries;
}

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& folder) {
  return List(folder, true);
}

std::vector<DirectoryEntry> ListDirectoryKinds(const std::filesystem::path& folder) {
  return List(folder, false);
}

uint32_t EntryAttributes(const std::filesystem::path& path) {
  return AttributesAt(AT_FDCWD, path.c_str());
}

std::optional<uint32_t> FileKind(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
}

}  // namespace tessaly::platform
