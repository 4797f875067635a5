/*
 * Checks the search for the game's save folders, the advice to switch to a newer one, and the
 * small rules on OneDrive, file attributes and time texts. The fixture builds a home in a
 * temporary folder and gives each save file a chosen age, since the order of results and the
 * advice both rest on those ages. Tests lay out characters first, then search the named places and
 * compare paths, kinds and counts; the advice test also marks and inspects the folder in use.
 */
#include "app/session/save_folders.h"

#include <gtest/gtest.h>

#include "platform/directory_listing.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;

const char* const kSave = "My Games/Grim Dawn/save";
const char* const kProtonSave =
    "steamapps/compatdata/219990/pfx/drive_c/users/steamuser/Documents/My Games/Grim Dawn/save";

// A made-up home: save folders with characters whose player.gdc were written some minutes ago.
class SaveHome : public ::testing::Test {
 protected:
  // Writes <saveFolder>/main/<character>/player.gdc, last written `ago` before now.
  void Character(const std::string& saveFolder, const std::string& character, minutes ago) {
    // The file is written first and dated afterwards, because writing it would set its time to now
    // again.
    const fs::path file = dir_.WriteFile(saveFolder + "/main/" + character + "/player.gdc", "x");
    fs::last_write_time(file, fs::file_time_type::clock::now() - ago);
  }
  // Normalised so that a path compares equal however its delimiters were spelt; the found paths
  // are normalised the same way before comparing.
  fs::path Path(const std::string& name) const { return (dir_ / name).lexically_normal(); }
  std::chrono::system_clock::time_point Written(const std::string& saveFolder,
                                                const std::string& character) const {
    // Read back from the disk rather than worked out from `ago`, since a file system may store
    // times more coarsely than the clock gives them. The file clock is converted to the system
    // clock, then cut to that clock's own precision.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(
            fs::last_write_time(dir_ / (saveFolder + "/main/" + character + "/player.gdc"))));
  }

  // Two Steam folders (the second as Flatpak's would be), a second library with a Proton prefix,
  // a Wine prefix, Documents and OneDrive's Documents.
  SavePlaces Places() {
    // "library2" is named only in this file, so its Proton folder can be found only by reading it.
    // `generic_string` writes "/" on Windows too, which keeps backslashes, an escape sign in this
    // format, out of the quoted path.
    dir_.WriteFile("steam/steamapps/libraryfolders.vdf",
                   "\"libraryfolders\" { \"1\" { \"path\" \"" +
                       (dir_ / "library2").generic_string() +
                       "\" \"apps\" { \"219990\" \"1\" } } }");
    return {{dir_ / "Documents", dir_ / "OneDrive/Documents"},
            {dir_ / "steam", dir_ / "flatpak/Steam"},
            {dir_ / "wine"}};
  }

  testing::TempDir dir_;
};

// The ages give the expected order: 1, 5, 10, 30, 60 and 120 minutes, then the folder with no
// dated save. Account 111 is placed by _Anna's 10 minutes, not _Bert's 20.
TEST_F(SaveHome, EveryNamedPlaceIsFoundNewestFirstWithItsKindAndCounts) {
  Character("steam/userdata/111/219990/remote/save", "_Anna", minutes(10));
  Character("steam/userdata/111/219990/remote/save", "_Bert", minutes(20));
  Character("steam/userdata/222/219990/remote/save", "_Cleo", minutes(5));
  dir_.MakeDir("steam/userdata/333/7");                         // another game only
  dir_.MakeDir("steam/userdata/anonymous/219990/remote/save");  // not an account id
  Character("flatpak/Steam/userdata/444/219990/remote/save", "_Dora", minutes(1));
  Character(std::string("library2/") + kProtonSave, "_Emil", minutes(60));
  // _Fynn has no player.gdc and notes.txt is no folder, so the count is 0; the save folder itself
  // is still listed.
  dir_.MakeDir(std::string("wine/drive_c/users/player/Documents/") + kSave + "/main/_Fynn");
  dir_.WriteFile(std::string("wine/drive_c/users/player/Documents/") + kSave + "/main/notes.txt",
                 "");
  Character(std::string("Documents/") + kSave, "_Gust", minutes(30));
  Character(std::string("OneDrive/Documents/") + kSave, "_Hedy", minutes(120));
  dir_.MakeDir(std::string("OneDrive/Documents/") + kSave + "/main/Ines");  // no "_"

  const auto found = FindSaveFolders(Places());
  const struct {
    std::string path;
    std::string kind;
    int characters;
    std::string newestCharacter;
  } expected[] = {
      {"flatpak/Steam/userdata/444/219990/remote/save", "Steam Cloud (account 444)", 1, "_Dora"},
      {"steam/userdata/222/219990/remote/save", "Steam Cloud (account 222)", 1, "_Cleo"},
      {"steam/userdata/111/219990/remote/save", "Steam Cloud (account 111)", 2, "_Anna"},
      {std::string("Documents/") + kSave, "Documents", 1, "_Gust"},
      {std::string("library2/") + kProtonSave, "Proton", 1, "_Emil"},
      {std::string("OneDrive/Documents/") + kSave, "OneDrive", 1, "_Hedy"},
      {std::string("wine/drive_c/users/player/Documents/") + kSave, "Wine", 0, ""},
  };
  // Stops the test on a different count, because the loop uses the index of `found` for `expected`
  // as well.
  ASSERT_EQ(found.size(), std::size(expected));
  for (size_t i = 0; i < found.size(); ++i) {
    const auto& e = expected[i];
    EXPECT_EQ(found[i].path.lexically_normal(), Path(e.path)) << i;
    EXPECT_EQ(KindText(found[i]), e.kind) << e.path;
    EXPECT_EQ(found[i].contents.characters, e.characters) << e.path;
    EXPECT_EQ(found[i].contents.newestCharacter, e.newestCharacter) << e.path;
    EXPECT_FALSE(found[i].inUse) << e.path;
  }
  EXPECT_EQ(found[0].contents.newest, Written(expected[0].path, "_Dora"));
  // A folder without any character save has no newest time, which is why it comes last.
  EXPECT_FALSE(found.back().contents.newest);
}

TEST_F(SaveHome, NothingThereFindsNothing) {
  // Each place stops one step short: an account without the game's folder, and a game folder
  // without "save".
  dir_.MakeDir("steam/userdata/111");
  dir_.MakeDir("Documents/My Games/Grim Dawn");
  EXPECT_TRUE(FindSaveFolders(Places()).empty());
  EXPECT_TRUE(FindSaveFolders({}).empty());
}

TEST_F(SaveHome, AdviceNamesTheFolderTheGameWroteLaterThanTheOneInUse) {
  const std::string cloud = "steam/userdata/111/219990/remote/save";
  const std::string documents = std::string("Documents/") + kSave;
  const std::string wine = std::string("wine/drive_c/users/player/Documents/") + kSave;
  // The cloud save is 5 minutes old, while the Documents folder counts by its newest, _Bert at 50,
  // so the cloud folder is the one to advise. "elsewhere" is newer than both at 1 minute but lies
  // outside the searched places: used as the folder in use it needs no advice, and otherwise it is
  // never offered.
  Character(cloud, "_Anna", minutes(5));
  Character(documents, "_Anna", minutes(90));
  Character(documents, "_Bert", minutes(50));
  dir_.MakeDir(wine + "/main");
  Character("elsewhere", "_Anna", minutes(1));
  dir_.MakeDir("empty");
  const struct {
    const char* name;
    std::string inUse;
    std::optional<std::string> advised;
  } cases[] = {
      {"an older folder in use", documents, cloud},
      {"the newest folder in use", cloud, std::nullopt},
      {"the same, spelt with a trailing delimiter", cloud + "/", std::nullopt},
      {"a found folder without characters in use", wine, cloud},
      {"an empty folder outside the named places", "empty", cloud},
      {"a missing folder", "missing", cloud},
      {"a folder outside the places, newer than all", "elsewhere", std::nullopt},
  };
  for (const auto& c : cases) {
    auto found = FindSaveFolders(Places());
    MarkInUse(found, dir_ / c.inUse);
    const auto newer = NewerSaveFolder(found, InspectSaveFolder(dir_ / c.inUse));
    // Has to stop the test on a mismatch: further down `c.advised` is dereferenced whenever
    // `newer` holds a folder.
    ASSERT_EQ(newer.has_value(), c.advised.has_value()) << c.name;
    if (!newer) continue;
    EXPECT_EQ(newer->path.lexically_normal(), Path(*c.advised)) << c.name;
    const std::string advice = NewerSaveFolderAdvice(*newer);
    EXPECT_NE(advice.find(newer->path.string() + " (Steam Cloud (account 111), " +
                          MomentText(Written(cloud, "_Anna")) + ")"),
              std::string::npos)
        << advice;
    EXPECT_NE(advice.find("\"GD Save Path\""), std::string::npos) << advice;
    EXPECT_NE(advice.find("\"Character Save Path\""), std::string::npos) << advice;
  }
  // Newest first puts the cloud folder at 0 and Documents at 1. The trailing delimiter must not
  // keep the first from being recognised, and the second must stay unmarked.
  auto found = FindSaveFolders(Places());
  MarkInUse(found, dir_ / (cloud + "/"));
  EXPECT_TRUE(found[0].inUse);
  EXPECT_FALSE(found[1].inUse);
}

TEST(SaveFolderRules, OneDriveFoldersAndOnlineOnlyFiles) {
  // The name has to begin a path component, in any case of letters, and may carry a suffix such as
  // an organisation's name. "MyOneDrive" merely ends with it and is refused.
  EXPECT_TRUE(InOneDrive(fs::path("C:/Users/p/OneDrive/Documents")));
  EXPECT_TRUE(InOneDrive(fs::path("C:/Users/p/OneDrive - Contoso/Documents")));
  EXPECT_TRUE(InOneDrive(fs::path("C:/Users/p/onedrive/Documents")));
  EXPECT_FALSE(InOneDrive(fs::path("C:/Users/p/Documents")));
  EXPECT_FALSE(InOneDrive(fs::path("C:/Users/MyOneDrive/Documents")));

  // Either the offline or the recall-on-access bit is enough to call a file online-only; the
  // archive and read-only bits beside them change nothing.
  const struct {
    uint32_t attributes;
    bool onlineOnly;
  } cases[] = {
      {platform::kAttrArchive, false},
      {platform::kAttrArchive | platform::kAttrReadOnly, false},
      {platform::kAttrArchive | platform::kAttrOffline, true},
      {platform::kAttrArchive | platform::kAttrRecallOnDataAccess, true},
      {0x80000 /* pinned: kept on this device */, false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptOnlyOnline(c.attributes), c.onlineOnly) << c.attributes;
}

TEST(SaveFolderRules, MomentsAsShownAndAsDocumentsGiveThem) {
  // A calendar day plus 14 h 5 min 9 s, so the month, day, hour, minute and second are all single
  // digits except the hour and show the padding with zeros.
  const auto moment = std::chrono::sys_days(std::chrono::year(2027) / 1 / 2) +
                      std::chrono::hours(14) + std::chrono::minutes(5) + std::chrono::seconds(9);
  EXPECT_EQ(UtcMomentText(moment), "2027-01-02T14:05:09Z");
  // A bare day counts as its midnight, and the time part is still written out in full.
  EXPECT_EQ(UtcMomentText(std::chrono::sys_days(std::chrono::year(1999) / 12 / 31)),
            "1999-12-31T00:00:00Z");
}

}  // namespace
}  // namespace tessaly::app
