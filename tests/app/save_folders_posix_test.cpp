#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/cli/cli_report.h"
#include "app/session/save_folders.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

namespace fs = std::filesystem;

const std::string kSave = "My Games/Grim Dawn/save";

class SaveHomeLinks : public ::testing::Test {
 protected:
  fs::path Character(const std::string& saveFolder, const std::string& character) {
    return dir_.WriteFile(saveFolder + "/main/" + character + "/player.gdc", "x");
  }
  testing::TempDir dir_;
};

// ~/.steam/steam is Steam's link to its own folder, and Wine links a prefix's Documents to the
// home's: each folder is listed once, under the name reached first.
TEST_F(SaveHomeLinks, SameFolderReachedTwiceIsListedOnce) {
  Character(".local/share/Steam/userdata/111/219990/remote/save", "_Anna");
  dir_.MakeDir(".steam");
  fs::create_directory_symlink(dir_ / ".local/share/Steam", dir_ / ".steam/steam");
  Character("Documents/" + kSave, "_Bert");
  dir_.MakeDir(".wine/drive_c/users/player");
  fs::create_directory_symlink(dir_ / "Documents", dir_ / ".wine/drive_c/users/player/Documents");

  const auto found = FindSaveFolders({{dir_ / "Documents"},
                                      {dir_ / ".steam/steam", dir_ / ".local/share/Steam"},
                                      {dir_ / ".wine"}});
  ASSERT_EQ(found.size(), 2u);
  std::vector<std::string> kinds;
  for (const auto& f : found) kinds.push_back(KindText(f));
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"Steam Cloud (account 111)", "Wine"}));
}

// Nothing in a save folder leads the search out of it, nothing blocks it, and no name stops it.
TEST_F(SaveHomeLinks, HostileSaveFoldersAreCountedWithoutFollowingOrOpening) {
  const std::string save = "Documents/" + kSave;
  Character(save, "_Anna");
  Character(save, "_\xff\xfe not UTF-8");
  // A character folder that is a link: here in a loop back to main/, and one to another place.
  fs::create_directory_symlink(dir_ / save / "main", dir_ / save / "main/_Loop");
  Character("outside", "_Out");
  fs::create_directory_symlink(dir_ / "outside/main/_Out", dir_ / save / "main/_Out");
  // A player.gdc that is a pipe (opening it would wait for a writer) or a link out.
  dir_.MakeDir(save + "/main/_Pipe");
  ASSERT_EQ(mkfifo((dir_ / save / "main/_Pipe/player.gdc").c_str(), 0600), 0);
  dir_.MakeDir(save + "/main/_Linked");
  fs::create_symlink(dir_ / "outside/main/_Out/player.gdc",
                     dir_ / save / "main/_Linked/player.gdc");

  // Named places that are links in a loop lead nowhere.
  fs::create_directory_symlink(dir_ / "steam-b", dir_ / "steam-a");
  fs::create_directory_symlink(dir_ / "steam-a", dir_ / "steam-b");
  dir_.MakeDir("wine/drive_c");
  fs::create_directory_symlink(dir_ / "wine/drive_c/users", dir_ / "wine/drive_c/users");

  const auto found = FindSaveFolders({{dir_ / "Documents"}, {dir_ / "steam-a"}, {dir_ / "wine"}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].contents.characters, 2);
  // The loop also makes main/_Loop/_Loop/... a valid-looking path: none of it is looked into.
  EXPECT_NE(found[0].contents.newestCharacter, "_Loop");
}

TEST_F(SaveHomeLinks, TenThousandAccountsAreAllLookedAt) {
  for (int i = 0; i < 10000; ++i) dir_.MakeDir("Steam/userdata/" + std::to_string(100000 + i));
  Character("Steam/userdata/109999/219990/remote/save", "_Anna");
  const auto found = FindSaveFolders({{}, {dir_ / "Steam"}, {}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].steamAccount, "109999");
}

// The viewer run by Wine names its save folder as a Windows path: it means the prefix's folder.
TEST_F(SaveHomeLinks, SaveFolderTheIniNamesIsMappedThroughTheViewersPrefix) {
  dir_.MakeDir("prefix/drive_c/users/p/Documents/My Games/Grim Dawn/save");
  const struct {
    const char* viewer;
    std::string configured;
    std::optional<fs::path> folder;
  } cases[] = {
      {"prefix/drive_c/Tessaly", "C:\\users\\P\\documents\\My Games\\Grim Dawn\\save",
       dir_ / "prefix/drive_c/users/p/Documents/My Games/Grim Dawn/save"},
      {"outside/Tessaly", "C:\\users\\p\\Documents", std::nullopt},
      {"outside/Tessaly", (dir_ / "saves").string(), dir_ / "saves"},
      {"outside/Tessaly", "", std::nullopt},
  };
  for (const auto& c : cases) {
    dir_.WriteFile(std::string(c.viewer) + "/Tessaly.ini",
                   c.configured.empty() ? "" : "[PATHS]\r\nGD Save Path=" + c.configured + "\r\n");
    EXPECT_EQ(ConfiguredSaveFolder(dir_ / c.viewer), c.folder) << c.configured;
  }
}

// Folder names are bytes: a line break or bytes that are not UTF-8 cannot make lines of their own.
TEST_F(SaveHomeLinks, FindSavesEscapesTheNamesItShows) {
  const std::string save = "Documents/My Games/Grim Dawn/save";
  Character(save, "_Anna\nfake line");
  dir_.MakeDir(".wine/drive_c/users/\xff\xfeuser/Documents");
  fs::create_directory_symlink(dir_ / "Documents/My Games",
                               dir_ / ".wine/drive_c/users/\xff\xfeuser/Documents/My Games");
  tessaly::testing::ScopedEnvironment home("HOME", dir_.Path().string());
  tessaly::testing::ScopedEnvironment prefix("WINEPREFIX", std::nullopt);
  std::ostringstream out, err;
  ASSERT_EQ(RunCli("tessaly-debugger-cli", {"--find-saves"}, out, err), 0);
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;  // the heading, one folder
  EXPECT_EQ(text.find("\xff"), std::string::npos) << text;
  EXPECT_NE(text.find("(_Anna\\nfake line)"), std::string::npos) << text;
}

}  // namespace
}  // namespace tessaly::app
