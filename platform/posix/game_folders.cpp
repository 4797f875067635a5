#include "platform/game_folders.h"

#include <cstdlib>

namespace tessaly::platform {
namespace {

std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

}  // namespace

std::vector<std::filesystem::path> SteamFolders() {
  const auto home = Home();
  if (home.empty()) return {};
  // The first is the link Steam keeps to its folder, the second the usual folder itself; the
  // sandboxed packages keep theirs inside their own homes.
  const auto share = std::filesystem::path(".local") / "share" / "Steam";
  return {home / ".steam" / "steam", home / share,
          home / ".var" / "app" / "com.valvesoftware.Steam" / share,
          home / "snap" / "steam" / "common" / share};
}

std::vector<std::filesystem::path> DocumentsFolders() {
  const auto home = Home();
  if (home.empty()) return {};
  return {home / "Documents"};
}

std::vector<std::filesystem::path> WinePrefixes() {
  std::vector<std::filesystem::path> prefixes;
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix == '/')
    prefixes.emplace_back(prefix);
  if (const auto home = Home(); !home.empty()) {
    const auto wine = home / ".wine";
    if (prefixes.empty() || prefixes.front().lexically_normal() != wine) prefixes.push_back(wine);
  }
  return prefixes;
}

std::filesystem::path UserCacheFolder() {
  // The XDG base directory rules: a relative value is ignored.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return std::filesystem::path(cache) / "tessaly-debugger";
  const auto home = Home();
  return home.empty() ? home : home / ".cache" / "tessaly-debugger";
}

}  // namespace tessaly::platform
