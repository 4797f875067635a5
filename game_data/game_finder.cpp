#include "game_data/game_finder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "game_data/item_catalogue.h"
#include "game_data/read_whole_file.h"

namespace tessaly::game_data {
namespace {

namespace fs = std::filesystem;

// One string of a VDF text at `i` (just past its opening quote), backslash escapes resolved;
// `i` ends past the closing quote. A string cut short by the end of the text is none.
std::optional<std::string> QuotedString(std::string_view vdf, size_t& i) {
  std::string s;
  for (; i < vdf.size() && vdf[i] != '"'; ++i) {
    if (vdf[i] == '\\' && i + 1 < vdf.size()) ++i;
    s += vdf[i];
  }
  if (i >= vdf.size()) return std::nullopt;
  ++i;
  return s;
}

bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A real list is a few KB (a block per library, a line per installed app); anything far larger
// is not Steam's, and is not read at all.
constexpr uint64_t kMaxLibraryListSize = 1u << 20;

}  // namespace

std::vector<fs::path> SteamLibraries(std::string_view vdf) {
  std::vector<fs::path> withGame, others;
  // One pass over the text, no token list: only the first three block levels have keys that
  // matter ("libraryfolders", the library's number, "apps"); deeper blocks are only counted, so
  // a text of nothing but "{" costs no more than its depth.
  struct Library {
    std::string path;
    bool hasGame = false;
  };
  constexpr size_t kKeptLevels = 3;
  std::vector<std::string> keys;  // the key of each open block up to kKeptLevels
  size_t depth = 0;
  Library current;
  std::optional<std::string> pendingKey;  // a string that may be the key of a value or block
  for (size_t i = 0; i < vdf.size(); ++i) {
    const char c = vdf[i];
    if (c == '{') {
      if (depth < kKeptLevels) keys.push_back(pendingKey.value_or(""));
      ++depth;
      pendingKey.reset();
    } else if (c == '}') {
      if (depth == 2 && !current.path.empty())
        (current.hasGame ? withGame : others).push_back(text::Utf8ToPath(current.path));
      if (depth > 0) --depth;
      if (keys.size() > depth) keys.pop_back();
      if (depth < 2) current = {};
      pendingKey.reset();
    } else if (c == '/' && i + 1 < vdf.size() && vdf[i + 1] == '/') {
      i = std::min(vdf.find('\n', i), vdf.size());
    } else if (c == '"') {
      ++i;
      std::optional<std::string> s = QuotedString(vdf, i);
      --i;
      if (!s) break;
      if (!pendingKey) {
        pendingKey = std::move(s);
        continue;
      }
      const std::string key = std::move(*pendingKey);
      const std::string& value = *s;
      pendingKey.reset();
      if (depth == 1 && IsNumber(key)) {
        others.push_back(text::Utf8ToPath(value));  // the older layout: "1" "D:\\Games"
      } else if (depth == 2 && key == "path") {
        current.path = value;
      } else if (depth == 3 && keys.back() == "apps" && key == kSteamAppId) {
        current.hasGame = true;
      }
    }
  }
  withGame.insert(withGame.end(), others.begin(), others.end());
  return withGame;
}

std::vector<fs::path> SteamLibrariesOf(const fs::path& steamFolder) {
  const fs::path list = steamFolder / "steamapps" / "libraryfolders.vdf";
  std::vector<fs::path> libraries;
  try {
    std::error_code ec;
    // A pipe would block the read, and a huge file is not Steam's.
    if (fs::is_regular_file(list, ec) && fs::file_size(list, ec) <= kMaxLibraryListSize && !ec)
      libraries = SteamLibraries(ReadWholeFile(list));
  } catch (const std::exception&) {
    // An unreadable list: the Steam folder is still a library of its own.
  }
  libraries.push_back(steamFolder);
  return libraries;
}

GameSearch FindGame(const fs::path& viewerFolder, const std::vector<fs::path>& steamFolders) {
  GameSearch search;
  auto tryFolder = [&](const fs::path& dir) {
    if (std::find(search.looked.begin(), search.looked.end(), dir) != search.looked.end())
      return false;
    search.looked.push_back(dir);
    if (!HoldsGame(dir)) return false;
    search.gameDir = dir;
    return true;
  };
  if (!viewerFolder.empty()) {
    // The viewer may sit in the game's folder itself or anywhere below it.
    std::error_code ec;
    fs::path dir = fs::absolute(viewerFolder, ec).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();
    for (;;) {
      if (tryFolder(dir)) return search;
      search.aroundViewer = search.looked.size();
      if (dir == dir.parent_path() || dir.parent_path().empty()) break;
      dir = dir.parent_path();
    }
  }
  const fs::path common = fs::path("steamapps") / "common" / text::Utf8ToPath(kSteamGameFolder);
  for (const auto& steam : steamFolders) {
    for (const auto& library : SteamLibrariesOf(steam))
      if (tryFolder(library / common)) return search;
  }
  return search;
}

}  // namespace tessaly::game_data
