#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::game_data {

// The game's Steam app id and the folder Steam installs it in under a library.
inline constexpr std::string_view kSteamAppId = "219990";
inline constexpr std::string_view kSteamGameFolder = "Grim Dawn";

// The library folders a Steam libraryfolders.vdf lists, those that list the game's app first.
// Both layouts are read: entries with a "path" key (and an "apps" list), and the older one where
// each numbered key's value is the folder. Anything else in the text is passed over.
std::vector<std::filesystem::path> SteamLibraries(std::string_view vdf);

// The libraries of one Steam folder: those its steamapps/libraryfolders.vdf lists (game libraries
// first), then the Steam folder itself. A list that is not a regular file or is larger than 1 MiB
// is not read.
std::vector<std::filesystem::path> SteamLibrariesOf(const std::filesystem::path& steamFolder);

struct GameSearch {
  std::optional<std::filesystem::path> gameDir;
  // Every game folder tried, in order (for the note when none was found); the first
  // `aroundViewer` of them are the viewer's folder and the folders above it.
  std::vector<std::filesystem::path> looked;
  size_t aroundViewer = 0;
};

// Finds the game: the viewer's folder and each folder above it (the viewer may be unpacked into
// the game's folder or below it), then the game's folder in each Steam library of each Steam folder
// (the Steam folder itself being a library too).
GameSearch FindGame(const std::filesystem::path& viewerFolder,
                    const std::vector<std::filesystem::path>& steamFolders);

}  // namespace tessaly::game_data
