#include "game_data/game_finder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace tessaly::game_data {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

TEST(SteamLibraries, ReadsBothLayoutsGameLibrariesFirst) {
  const struct {
    const char* name;
    const char* vdf;
    Paths libraries;
  } cases[] = {
      {"current layout, game in the second library",
       R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/p/.local/share/Steam"
		"label"		""
		"apps"
		{
			"228980"		"123"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary"
		"apps"
		{
			"219990"		"456"
		}
	}
})",
       {"/mnt/games/SteamLibrary", "/home/p/.local/share/Steam"}},
      {"escaped Windows path, comment",
       "// written by Steam\n\"libraryfolders\" { \"0\" { \"path\" \"D:\\\\Games\\\\Steam\" "
       "\"apps\" { \"219990\" \"1\" } } }",
       {"D:\\Games\\Steam"}},
      {"older layout",
       R"("LibraryFolders" { "TimeNextStatsReport" "1" "1" "E:\\Steam" })",
       {"E:\\Steam"}},
      {"an app key elsewhere does not count",
       R"("libraryfolders" { "0" { "path" "/a" "219990" "1" } "1" { "path" "/b" } })",
       {"/a", "/b"}},
      {"cut short", R"("libraryfolders" { "0" { "path" "/a")", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SteamLibraries(c.vdf), c.libraries) << c.name;
}

// The viewer's folder and every folder above it, as the search tries them first.
Paths FolderAndAbove(fs::path folder) {
  Paths folders;
  for (;; folder = folder.parent_path()) {
    folders.push_back(folder);
    if (folder == folder.parent_path()) return folders;
  }
}

// A home with two Steam folders, the game in a library the second one lists.
class GameSearchFolders : public ::testing::Test {
 protected:
  fs::path MakeGame(const std::string& dir) {
    dir_.WriteFile(dir + "/database/database.arz", "x");
    return dir_ / dir;
  }
  testing::TempDir dir_;
};

TEST_F(GameSearchFolders, FindsGameInListedSteamLibrary) {
  const fs::path game = MakeGame("library/steamapps/common/Grim Dawn");
  dir_.WriteFile(
      "steam2/steamapps/libraryfolders.vdf",
      "\"libraryfolders\" { \"0\" { \"path\" \"" + (dir_ / "library").generic_string() + "\" } }");
  const GameSearch search = FindGame(dir_ / "viewer", {dir_ / "steam1", dir_ / "steam2"});
  EXPECT_EQ(search.gameDir, game);
  Paths expected = FolderAndAbove(dir_ / "viewer");
  expected.push_back(dir_ / "steam1/steamapps/common/Grim Dawn");
  expected.push_back(dir_ / "library/steamapps/common/Grim Dawn");
  EXPECT_EQ(search.looked, expected);
}

TEST_F(GameSearchFolders, SteamFolderIsALibraryOfItsOwn) {
  const fs::path game = MakeGame("steam/steamapps/common/Grim Dawn");
  EXPECT_EQ(FindGame({}, {dir_ / "steam"}).gameDir, game);
}

TEST_F(GameSearchFolders, GameAroundTheViewerComesBeforeSteam) {
  MakeGame("steam/steamapps/common/Grim Dawn");
  const fs::path game = MakeGame("games/GD");
  const struct {
    const char* viewer;
    const char* why;
  } cases[] = {
      {"games/GD/Tessaly", "in a folder of its own in the game's folder"},
      {"games/GD/Tessaly/", "the same, with a trailing delimiter"},
      {"games/GD", "unpacked into the game's folder itself"},
      {"games/GD/tools/Tessaly", "two levels below the game's folder"},
  };
  for (const auto& c : cases) {
    dir_.MakeDir(c.viewer);
    EXPECT_EQ(FindGame(dir_ / c.viewer, {dir_ / "steam"}).gameDir, game) << c.why;
  }
}

TEST_F(GameSearchFolders, NoGameListsEveryPlaceTried) {
  dir_.WriteFile("steam/steamapps/libraryfolders.vdf", "not a vdf at all {{{");
  const GameSearch search = FindGame(dir_ / "viewer", {dir_ / "steam"});
  EXPECT_FALSE(search.gameDir);
  Paths expected = FolderAndAbove(dir_ / "viewer");
  expected.push_back(dir_ / "steam/steamapps/common/Grim Dawn");
  EXPECT_EQ(search.looked, expected);
}

// A list far larger than Steam writes is not read; deep nesting costs only its depth.
TEST_F(GameSearchFolders, HostileLibraryListsAreBounded) {
  const std::string library = (dir_ / "library").generic_string();
  const std::string listing = "\"libraryfolders\" { \"0\" { \"path\" \"" + library + "\" } }";
  const struct {
    const char* name;
    std::string vdf;
    Paths libraries;
  } cases[] = {
      {"a library, then 2 MiB of padding", listing + std::string(2u << 20, ' '), {dir_ / "steam"}},
      {"a library, then 900,000 unclosed blocks",
       listing + std::string(900000, '{'),
       {library, dir_ / "steam"}},
      {"400,000 blocks deep around a library",
       std::string(400000, '{') + listing + std::string(400000, '}'),
       {dir_ / "steam"}},
  };
  for (const auto& c : cases) {
    dir_.WriteFile("steam/steamapps/libraryfolders.vdf", c.vdf);
    EXPECT_EQ(SteamLibrariesOf(dir_ / "steam"), c.libraries) << c.name;
  }
}

}  // namespace
}  // namespace tessaly::game_data
