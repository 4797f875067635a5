#include "app/session/item_catalogue_choice.h"

#include "base/text.h"
#include "character/item_names.h"
#include "game_data/item_catalogue.h"
#include "platform/game_folders.h"

namespace tessaly::app {

game_data::CatalogueChoice ChooseItemCatalogue(const std::string& gameDir,
                                               const std::filesystem::path& viewerFolder) {
  game_data::CataloguePlaces places;
  if (!gameDir.empty()) places.gameDir = text::Utf8ToPath(gameDir);
  places.viewerFolder = viewerFolder;
  places.steamFolders = platform::SteamFolders();
  places.cacheFolder = platform::UserCacheFolder();
  places.builtInCatalogue = character::ItemCatalogueText();
  return game_data::LoadGameCatalogue(places);
}

std::string GameFolderProblem(const std::string& gameDir) {
  if (gameDir.empty()) return "";
  namespace fs = std::filesystem;
  const fs::path dir = text::Utf8ToPath(gameDir);
  const std::string folder = "the game's folder " + gameDir;
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (status.type() == fs::file_type::not_found) return folder + " does not exist";
  // A link that leads in a loop, or a path that cannot be looked at.
  if (ec) return folder + " is not a folder (" + ec.message() + ")";
  if (!fs::is_directory(status)) return folder + " is not a folder";
  if (game_data::HoldsGame(dir)) return "";
  const fs::path database = game_data::FindIgnoringCase(dir, {"database", "database.arz"});
  if (!database.empty())
    return folder + " has database/database.arz, but it is not a regular file";
  return folder + " has no database/database.arz";
}

}  // namespace tessaly::app
