#include "platform/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace tessaly::platform {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// "*" matches any run of characters, "?" exactly one; everything else stands for itself.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++, resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1, n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<LocalFileTime> LocalSeconds(const struct timespec& mtime) {
  const time_t seconds = mtime.tv_sec;
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  return LocalFileTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<LocalFileTime> DosLocalTime(const std::optional<LocalFileTime>& exact) {
  if (!exact || exact->year < 1980 || exact->year > 2107) return std::nullopt;
  LocalFileTime dos = *exact;
  dos.second &= ~1;
  return dos;
}

FoundFile Described(const struct stat& st, std::string name) {
  FoundFile found;
  found.name = std::move(name);
  found.directory = S_ISDIR(st.st_mode);
  found.size = found.directory ? 0 : static_cast<uint64_t>(st.st_size);
  found.write_time_seconds = LocalSeconds(st.st_mtim);
  found.write_time = DosLocalTime(found.write_time_seconds);
  return found;
}

// `name` in the folder open as `folder` (a dangling symbolic link still is an entry of its
// folder); relative to the folder's descriptor, so the path up to it is not walked again.
bool StatIn(int folder, const char* name, struct stat& st) {
  return fstatat(folder, name, &st, 0) == 0 || fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool StatPath(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0;
}

bool IsDots(std::string_view name) {
  return name == "." || name == "..";
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Whether an entry is a folder, not following a link; some file systems do not say in the
// listing itself.
bool IsFolderEntry(DIR* dir, const dirent* d) {
  if (d->d_type != DT_UNKNOWN) return d->d_type == DT_DIR;
  struct stat st {};
  return fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// One folder of a tree search, open for reading when it could be, else named by its path only.
struct SearchedFolder {
  int fd = -1;
  std::string path;  // ends with "/"
  ~SearchedFolder() {
    if (fd >= 0) close(fd);
  }
};

// The names in the folder that `wanted` matches and its subfolders, each sorted, from one pass
// over the listing.
void ListFolder(const SearchedFolder& folder, const std::string* wanted,
                std::vector<std::string>& matches, std::vector<std::string>& subfolders) {
  if (folder.fd < 0) return;
  const int listing = dup(folder.fd);
  if (listing < 0) return;
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(listing));
  if (!dir) {
    close(listing);
    return;
  }
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (IsDots(name)) continue;
    if (wanted && WildcardMatch(*wanted, name)) matches.emplace_back(name);
    if (IsFolderEntry(dir.get(), d)) subfolders.emplace_back(name);
  }
  std::sort(matches.begin(), matches.end());
  std::sort(subfolders.begin(), subfolders.end());
}

// Each level of the search holds its folder open, at most `levelsOpen` of them (a quarter of the
// descriptors the process may have); a tree deeper than that is searched on by whole paths.
std::string SearchTree(const SearchedFolder& folder, const std::string& name,
                       const std::string* wanted, size_t levelsOpen) {
  struct stat st {};
  std::vector<std::string> matches;
  std::vector<std::string> subfolders;
  if (!wanted) {
    const bool found =
        folder.fd >= 0 ? StatIn(folder.fd, name.c_str(), st) : StatPath(folder.path + name, st);
    if (found) return folder.path + name;
  }
  ListFolder(folder, wanted, matches, subfolders);
  for (const auto& match : matches) {
    if (StatIn(folder.fd, match.c_str(), st)) return folder.path + match;
  }
  for (const auto& sub : subfolders) {
    SearchedFolder below;
    below.path = folder.path + sub + '/';
    if (levelsOpen <= 1) {
      std::string hit = FindInTreeBySearch(below.path, name, '/');
      if (!hit.empty()) return hit;
      continue;
    }
    below.fd = openat(folder.fd, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::string hit = SearchTree(below, name, wanted, levelsOpen - 1);
    if (!hit.empty()) return hit;
  }
  return {};
}

size_t LevelsToHoldOpen() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return std::max<size_t>(static_cast<size_t>(limit.rlim_cur / 4), 2);
}

}  // namespace

void ForEachMatch(const std::string& pattern, const std::function<bool(const FoundFile&)>& visit) {
  const std::filesystem::path path(pattern);
  const std::string last = path.filename().string();
  if (last.empty()) return;
  struct stat st {};
  if (!HasWildcards(last)) {
    if (StatPath(pattern, st)) visit(Described(st, last));
    return;
  }
  // "*.*" is the idiom for every name, dotted or not.
  const std::string wanted = last == "*.*" ? "*" : last;
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (!IsDots(name) && WildcardMatch(wanted, name)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  // Each entry looked up from the open folder, not by its whole path again.
  for (auto& name : names) {
    if (!StatIn(dirfd(dir.get()), name.c_str(), st)) continue;
    if (!visit(Described(st, std::move(name)))) return;
  }
}

std::string FindInTree(const std::string& base, const std::string& name) {
  // A name that holds a folder or is one of the dot names is looked up as a path, level by level.
  if (name.find('/') != std::string::npos || IsDots(name))
    return FindInTreeBySearch(base, name, '/');
  const std::string wanted = name == "*.*" ? "*" : name;
  SearchedFolder start;
  start.path = base.empty() || base.back() != '/' ? base + '/' : base;
  start.fd = open(base.empty() ? "/" : base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return SearchTree(start, name, HasWildcards(name) ? &wanted : nullptr, LevelsToHoldOpen());
}

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return names;
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (!IsDots(name) && IsFolderEntry(dir.get(), d)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tessaly::platform
