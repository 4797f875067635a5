#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// A file's last-write time in local time, at the resolution of a DOS date-time stamp
// (whole even seconds, years 1980 to 2107).
struct LocalFileTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;  // even
};

struct FoundFile {
  std::string name;   // bare name, UTF-8
  uint64_t size = 0;  // 0 for a directory, as Windows reports it
  bool directory = false;
  // Empty when the time cannot be written as a DOS date-time stamp.
  std::optional<LocalFileTime> write_time;
  // The same time in whole seconds (not rounded to even ones), whatever its year; empty when the
  // system cannot turn it into local calendar fields.
  std::optional<LocalFileTime> write_time_seconds;
};

// Every directory entry that matches `pattern`, whose last path component may hold the
// wildcards "*" (any run of characters) and "?" (one character), until `visit` returns false.
// Every kind of entry counts, directories and dot names included ("." and ".." aside); entries
// come by name, so the first match is stable.
void ForEachMatch(const std::string& pattern, const std::function<bool(const FoundFile&)>& visit);

// The first entry that matches `pattern` as ForEachMatch reads it; empty when nothing matches.
inline std::optional<FoundFile> FindFirstMatch(const std::string& pattern) {
  std::optional<FoundFile> first;
  ForEachMatch(pattern, [&](const FoundFile& found) {
    first = found;
    return false;
  });
  return first;
}

// The names of the folders directly inside `folder`, hidden ones included, in the order of the
// listing (by name on POSIX). Symbolic links and other reparse points are left out, so a walk
// down the tree never loops. An unreadable or missing folder has none.
std::vector<std::string> SubFolders(const std::string& folder);

// The first entry below `base` (a folder ending with its delimiter) that `name` matches, depth
// first: a folder's own entries before its subfolders, the subfolders in SubFolders's order, each
// folder's first match as FindFirstMatch gives it. `base` followed by the entry's path below it;
// empty when nothing matches.
std::string FindInTree(const std::string& base, const std::string& name);

// FindInTree by FindFirstMatch and SubFolders, one whole path per folder.
inline std::string FindInTreeBySearch(const std::string& base, const std::string& name,
                                      char delimiter) {
  if (const auto found = FindFirstMatch(base + name)) return base + found->name;
  for (const auto& folder : SubFolders(base)) {
    std::string hit = FindInTreeBySearch(base + folder + delimiter, name, delimiter);
    if (!hit.empty()) return hit;
  }
  return {};
}

}  // namespace tessaly::platform
