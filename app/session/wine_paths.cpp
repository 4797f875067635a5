#include "app/session/wine_paths.h"

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace tessaly::app::wine {
namespace {

namespace fs = std::filesystem;

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<std::string> Components(std::string_view rest) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= rest.size()) {
    const size_t next = std::min(rest.find_first_of("\\/", at), rest.size());
    const std::string_view part = rest.substr(at, next - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = next + 1;
  }
  return parts;
}

// The entry of `folder` that Windows would open for `name`: the exact spelling if present, else
// the first (by name) that differs only in case.
std::optional<std::string> MatchingEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / text::Utf8ToPath(name), ec)) return name;
  std::vector<std::string> matches;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = text::PathToUtf8(it->path().filename());
    if (text::SameIgnoringCase(entry, name)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool IsWindowsPath(std::string_view path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::optional<fs::path> FindPrefix(const fs::path& folder) {
  std::error_code ec;
  fs::path at = fs::absolute(folder, ec);
  if (ec) return std::nullopt;
  at = at.lexically_normal();
  while (true) {
    if (IsDirectory(at / "drive_c")) return at;
    if (!at.has_relative_path()) return std::nullopt;
    at = at.parent_path();
  }
}

Mapping MapWindowsPath(const fs::path& prefix, std::string_view windowsPath) {
  Mapping mapping;
  if (!IsWindowsPath(windowsPath)) {
    mapping.problem = "it is not a Windows path with a drive letter";
    return mapping;
  }
  const char drive = text::LowerAscii(windowsPath[0]);
  fs::path root = prefix / "dosdevices" / std::string{drive, ':'};
  if (!IsDirectory(root)) {
    if (drive != 'c') {
      mapping.problem = std::string("drive ") + static_cast<char>(drive - 32) +
                        ": is not set up in the Wine prefix " + text::PathToUtf8(prefix);
      return mapping;
    }
    root = prefix / "drive_c";
  }
  // Shown to the user: the real folder rather than the link ("dosdevices/c:" is "drive_c").
  std::error_code ec;
  if (auto real = fs::canonical(root, ec); !ec) root = real;

  fs::path at = root;
  bool exists = true;
  for (const auto& part : Components(windowsPath.substr(2))) {
    std::optional<std::string> entry;
    if (exists) entry = MatchingEntry(at, part);
    exists = entry.has_value();
    at /= text::Utf8ToPath(entry.value_or(part));
  }
  mapping.path = at;
  return mapping;
}

}  // namespace tessaly::app::wine
