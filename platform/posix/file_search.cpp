#include "platform/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

std::optional<FoundFile> Describe(const std::string& path, std::string name) {
  struct stat st {};
  // A dangling symbolic link still is an entry of its folder.
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return std::nullopt;
  FoundFile found;
  found.name = std::move(name);
  found.directory = S_ISDIR(st.st_mode);
  found.size = found.directory ? 0 : static_cast<uint64_t>(st.st_size);
  found.write_time_seconds = LocalSeconds(st.st_mtim);
  found.write_time = DosLocalTime(found.write_time_seconds);
  return found;
}

// The names in `folder` that `wanted` matches, sorted.
std::vector<std::string> MatchingNames(const std::string& folder, const std::string& wanted) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return {};
  std::vector<std::string> names;
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    if (WildcardMatch(wanted, name)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void ForEachMatch(const std::string& pattern, const std::function<bool(const FoundFile&)>& visit) {
  const std::filesystem::path path(pattern);
  const std::string last = path.filename().string();
  if (last.empty()) return;
  if (last.find_first_of("*?") == std::string::npos) {
    if (auto found = Describe(pattern, last)) visit(*found);
    return;
  }
  // "*.*" is the idiom for every name, dotted or not.
  const std::string wanted = last == "*.*" ? "*" : last;
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  for (auto& name : MatchingNames(folder, wanted)) {
    if (auto found = Describe((std::filesystem::path(folder) / name).string(), name)) {
      if (!visit(*found)) return;
    }
  }
}

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return names;
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = d->d_type == DT_DIR;
    if (d->d_type == DT_UNKNOWN) {
      // Some file systems do not say; ask without following a link.
      struct stat st {};
      isFolder = fstatat(dirfd(dir.get()), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISDIR(st.st_mode);
    }
    if (isFolder) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tessaly::platform
