#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::game_data {

// Where to look for the game and keep the catalogue's cache.
struct CataloguePlaces {
  std::optional<std::filesystem::path> gameDir;  // named by the user: no search
  std::filesystem::path viewerFolder;
  std::vector<std::filesystem::path> steamFolders;
  std::filesystem::path cacheFolder;  // empty: no cache
  // The compiled-in catalogue: its names serve for the items the game's texts do not name.
  std::string_view builtInCatalogue;
};

struct CatalogueChoice {
  std::optional<std::string> text;  // the game's catalogue; nullopt: the compiled-in one serves
  std::optional<std::filesystem::path> gameDir;
  bool fromCache = false;
  std::string note;  // one line: where the names come from, or why not from the game
};

// The cache file inside the cache folder.
std::filesystem::path CatalogueCacheFile(const std::filesystem::path& cacheFolder);

// The item catalogue of the player's game: from the cache when it was built from the game's
// files as they are now, else built from them and cached. Every item the game's texts leave
// unnamed keeps its built-in name. No game, damaged game files, or texts that name none of the
// items, give no text and a note saying why.
CatalogueChoice LoadGameCatalogue(const CataloguePlaces& places);

}  // namespace tessaly::game_data
