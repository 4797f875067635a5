// Wine prefixes are seen from the Linux side only: a prefix tree with its dosdevices links is
// built here, and the session maps Windows paths through it only where "/" is the delimiter.
#include "app/session/wine_paths.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace tessaly::app::wine {
namespace {

namespace fs = std::filesystem;
using tessaly::testing::TempDir;

TEST(WinePaths, WhatCountsAsAWindowsPath) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\users\\steamuser\\save", true},
      {"d:/Games/save", true},
      {"C:", true},
      {"C:\\", true},
      {"/home/me/save", false},
      {"save", false},
      {"1:\\x", false},
      {"CC:\\x", false},
      {"C:save", false},
      {"", false},
  };
  for (const auto& [path, windows] : cases) EXPECT_EQ(IsWindowsPath(path), windows) << path;
}

// A made-up prefix as Wine and Proton lay it out: drive_c, and dosdevices links for the drives.
class WinePrefix : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeDir("pfx/drive_c/users/steamuser/Documents/My Games/Grim Dawn/save/main");
    dir_.MakeDir("pfx/drive_c/Games/Tessaly");
    dir_.MakeDir("pfx/dosdevices");
    fs::create_directory_symlink("../drive_c", Prefix() / "dosdevices" / "c:");
    dir_.MakeDir("elsewhere/Saves/main");
    fs::create_directory_symlink(dir_ / "elsewhere", Prefix() / "dosdevices" / "d:");
  }
  fs::path Prefix() const { return dir_ / "pfx"; }

  TempDir dir_;
};

TEST_F(WinePrefix, PrefixIsFoundFromAnyFolderInsideIt) {
  for (const char* inside : {"pfx", "pfx/drive_c", "pfx/drive_c/Games/Tessaly",
                             "pfx/drive_c/Games/Tessaly/../Tessaly"}) {
    const auto prefix = FindPrefix(dir_ / inside);
    ASSERT_TRUE(prefix) << inside;
    EXPECT_TRUE(fs::equivalent(*prefix, Prefix())) << inside;
  }
  EXPECT_FALSE(FindPrefix(dir_ / "elsewhere" / "Saves"));
  EXPECT_FALSE(FindPrefix(dir_.Path()));
}

TEST_F(WinePrefix, WindowsPathsMapThroughThePrefix) {
  const fs::path c = fs::canonical(Prefix() / "drive_c");
  const fs::path d = fs::canonical(dir_ / "elsewhere");
  const std::pair<const char*, fs::path> cases[] = {
      {"C:\\users\\steamuser\\Documents\\My Games\\Grim Dawn\\save",
       c / "users/steamuser/Documents/My Games/Grim Dawn/save"},
      // Windows ignores case: the folders as they are spelt on disk are found.
      {"c:\\USERS\\SteamUser\\documents\\my games\\GRIM DAWN\\Save\\",
       c / "users/steamuser/Documents/My Games/Grim Dawn/save"},
      {"C:/Games//Tessaly", c / "Games/Tessaly"},
      {"C:\\", c},
      {"D:\\saves", d / "Saves"},  // through the dosdevices link
      // Folders that do not exist keep their spelling from the first missing one on.
      {"C:\\Users\\Nobody\\Save", c / "users/Nobody/Save"},
  };
  for (const auto& [windows, expected] : cases) {
    const auto mapping = MapWindowsPath(Prefix(), windows);
    ASSERT_TRUE(mapping.path) << windows << ": " << mapping.problem;
    EXPECT_EQ(*mapping.path, expected) << windows;
  }
}

TEST_F(WinePrefix, ExactSpellingWinsOverAnotherCase) {
  dir_.MakeDir("pfx/drive_c/Saves");
  dir_.MakeDir("pfx/drive_c/saves");
  const fs::path c = fs::canonical(Prefix() / "drive_c");
  EXPECT_EQ(*MapWindowsPath(Prefix(), "C:\\saves").path, c / "saves");
  EXPECT_EQ(*MapWindowsPath(Prefix(), "C:\\Saves").path, c / "Saves");
  EXPECT_EQ(*MapWindowsPath(Prefix(), "C:\\SAVES").path, c / "Saves");  // first by name
}

TEST_F(WinePrefix, NonAsciiFolderNamesIgnoreCase) {
  dir_.MakeDir("pfx/drive_c/users/steamuser/Dokumente/Spi\xC3\xA9le");
  const fs::path c = fs::canonical(Prefix() / "drive_c");
  EXPECT_EQ(*MapWindowsPath(Prefix(), "C:\\users\\steamuser\\DOKUMENTE\\SPI\xC3\x89LE").path,
            c / "users/steamuser/Dokumente/Spi\xC3\xA9le");
}

TEST_F(WinePrefix, CWithoutDosdevicesIsDriveC) {
  fs::remove_all(Prefix() / "dosdevices");
  const auto mapping = MapWindowsPath(Prefix(), "C:\\Games");
  ASSERT_TRUE(mapping.path);
  EXPECT_EQ(*mapping.path, fs::canonical(Prefix() / "drive_c") / "Games");
}

TEST_F(WinePrefix, DriveWithoutADosdevicesLinkCannotBeMapped) {
  const auto mapping = MapWindowsPath(Prefix(), "E:\\Saves");
  EXPECT_FALSE(mapping.path);
  EXPECT_EQ(mapping.problem, "drive E: is not set up in the Wine prefix " + Prefix().string());
}

}  // namespace
}  // namespace tessaly::app::wine
