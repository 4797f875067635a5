#include "game_data/game_catalogue.h"

#include <unordered_map>

#include "base/error_message.h"
#include "base/text.h"
#include "game_data/catalogue_cache.h"
#include "game_data/game_finder.h"
#include "game_data/item_catalogue.h"
#include "game_data/read_whole_file.h"

namespace tessaly::game_data {

namespace fs = std::filesystem;

namespace {

std::string_view LineKey(std::string_view line) {
  return line.substr(0, line.find('='));
}

// Calls `take(line)` for each non-empty line of a catalogue text.
template <typename Take>
void ForEachLine(std::string_view text, Take&& take) {
  size_t start = 0;
  while (start < text.size()) {
    // A plain loop: find_first_of calls memchr once for every character it passes.
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end > start) take(text.substr(start, end - start));
    start = end + 1;
  }
}

// Some line has a name after its '=': stops at the first (a played game's catalogue names items
// from its first lines on).
bool NamesSomeItem(std::string_view catalogue) {
  for (size_t eq = catalogue.find('='); eq != std::string_view::npos;
       eq = catalogue.find('=', eq + 1))
    if (eq + 1 < catalogue.size() && catalogue[eq + 1] != '\n' && catalogue[eq + 1] != '\r')
      return true;
  return false;
}

// The game's catalogue with the built-in name of every item it leaves unnamed. Records the game
// does not have stay out: its catalogue replaces the built-in one.
std::string WithBuiltInNames(std::string_view game, std::string_view builtIn) {
  std::unordered_map<std::string, std::string_view> builtInNames;
  ForEachLine(builtIn, [&](std::string_view line) {
    const std::string_view key = LineKey(line);
    if (line.size() > key.size() + 1)
      builtInNames.try_emplace(text::UpperAscii(key), line.substr(key.size() + 1));
  });
  std::string out;
  out.reserve(game.size());
  ForEachLine(game, [&](std::string_view line) {
    out += line;
    if (line.size() == LineKey(line).size() + 1)
      if (const auto it = builtInNames.find(text::UpperAscii(LineKey(line)));
          it != builtInNames.end())
        out += it->second;
    out += '\n';
  });
  return out;
}

// What the game's own catalogue leaves to the built-in one: all of it when the game has no text
// archive or its texts name none of the items (the note says which), else the unnamed items.
void UseBuiltInNamesWhereNeeded(CatalogueChoice& choice, const GameFiles& files,
                                std::string_view builtIn, const std::string& where) {
  const char* why = nullptr;
  if (files.textArchives.empty())
    why = "has no text archive (resources/Text_EN.arc)";
  else if (!NamesSomeItem(*choice.text))
    why = "has text archives that name none of its items";
  if (why) {
    choice.text.reset();
    choice.note =
        "the game in " + where + " " + why + "; item names come from the built-in catalogue";
    return;
  }
  choice.text = WithBuiltInNames(*choice.text, builtIn);
}

}  // namespace

fs::path CatalogueCacheFile(const fs::path& cacheFolder) {
  return cacheFolder / "item_catalogue.txt";
}

CatalogueChoice LoadGameCatalogue(const CataloguePlaces& places) {
  CatalogueChoice choice;
  if (places.gameDir) {
    choice.gameDir = places.gameDir;
  } else {
    const GameSearch search = FindGame(places.viewerFolder, places.steamFolders);
    if (!search.gameDir) {
      std::string looked;
      for (size_t i = 0; i < search.looked.size(); ++i) {
        if (i > 0 && i < search.aroundViewer) continue;
        looked += (looked.empty() ? "" : ", ") + PathText(search.looked[i]);
        if (i == 0 && search.aroundViewer > 1) looked += " and every folder above it";
      }
      choice.note = "no game found (looked in " + (looked.empty() ? "no folder" : looked) +
                    "); item names come from the built-in catalogue";
      return choice;
    }
    choice.gameDir = search.gameDir;
  }
  const std::string where = PathText(*choice.gameDir);
  const GameFiles files = GameFilesIn(*choice.gameDir);
  const fs::path cacheFile =
      places.cacheFolder.empty() ? fs::path() : CatalogueCacheFile(places.cacheFolder);
  const auto key = CatalogueCacheKey(files);
  if (key && !cacheFile.empty()) {
    if (auto cached = ReadCachedCatalogue(cacheFile, *key)) {
      choice.text = std::move(cached);
      choice.fromCache = true;
      choice.note =
          "item names from the game in " + where + " (cached in " + PathText(cacheFile) + ")";
      UseBuiltInNamesWhereNeeded(choice, files, places.builtInCatalogue, where);
      return choice;
    }
  }
  try {
    choice.text = BuildItemCatalogue(files);
  } catch (const std::exception& e) {
    choice.note = "the game's files in " + where + " could not be read (" + MessageOf(e) +
                  "); item names come from the built-in catalogue";
    return choice;
  }
  choice.note = "item names from the game in " + where;
  if (key && !cacheFile.empty()) {
    try {
      WriteCachedCatalogue(cacheFile, *key, *choice.text);
      choice.note += " (cached in " + PathText(cacheFile) + ")";
    } catch (const std::exception& e) {
      choice.note += " (not cached: " + MessageOf(e) + ")";
    }
  }
  UseBuiltInNamesWhereNeeded(choice, files, places.builtInCatalogue, where);
  return choice;
}

}  // namespace tessaly::game_data
