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

uint32_t MadeUpAttributes(const std::filesystem::path& path, const struct stat* st) {
  uint32_t attributes = kAttrArchive;
  if (st && S_ISDIR(st->st_mode)) attributes = kAttrDirectory;
  if ((st && posix::HasReadOnlyAttribute(*st)) || access(path.c_str(), W_OK) != 0)
    attributes |= kAttrReadOnly;
  return attributes;
}

}  // namespace

std::optional<uint32_t> FileAttributes(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return MadeUpAttributes(path, &st);
}

std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& folder) {
  std::vector<DirectoryEntry> entries;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return entries;
  while (const dirent* d = readdir(dir.get())) {
    std::string name = d->d_name;
    // Dot names are the hidden entries here ("." and ".." among them).
    if (name.empty() || name[0] == '.') continue;
    const auto path = folder / name;
    struct stat st {};
    const bool found = stat(path.c_str(), &st) == 0;
    entries.push_back({std::move(name), MadeUpAttributes(path, found ? &st : nullptr)});
  }
  return entries;
}

}  // namespace tessaly::platform
