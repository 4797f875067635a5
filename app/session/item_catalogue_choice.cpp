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
  if (gameDir.empty() || game_data::HoldsGame(text::Utf8ToPath(gameDir))) return "";
  return "the game's folder " + gameDir + " has no database/database.arz";
}

}  // namespace tessaly::app
