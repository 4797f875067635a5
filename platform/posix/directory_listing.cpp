#include "platform/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/posix/read_only.h"

namespace tessaly::platform {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& folder) {
  std::vector<DirectoryEntry> entries;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return entries;
  const int folderFd = dirfd(dir.get());
  while (const dirent* d = readdir(dir.get())) {
    std::string name = d->d_name;
    // Dot names are the hidden entries here ("." and ".." among them).
    if (name.empty() || name[0] == '.') continue;
    // Looked up beside the open folder, not through its whole path again.
    struct stat st {};
    uint32_t attributes = kAttrArchive;
    const bool found = fstatat(folderFd, name.c_str(), &st, 0) == 0;
    if (found && S_ISDIR(st.st_mode)) attributes = kAttrDirectory;
    if ((found && posix::HasReadOnlyAttribute(st)) ||
        faccessat(folderFd, name.c_str(), W_OK, 0) != 0)
      attributes |= kAttrReadOnly;
    entries.push_back({std::move(name), attributes});
  }
  return entries;
}

}  // namespace tessaly::platform
