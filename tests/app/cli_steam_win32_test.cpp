// The Windows program finding the game through Steam's registry value, as a player's machine has
// it: run as its own process, in a Wine prefix of the test's own (see CMakeLists.txt).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/run_cli_win32.h"
#include "tests/support/environment.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

using testing::RunProgramIn;

class SteamGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string game = "library/steamapps/common/Grim Dawn";
    dir_.WriteFile(game + "/database/database.arz",
                   testing::RecordDatabaseWriter()
                       .Add("records/items/gearrelic/b001_relic.dbr", "ItemRelic",
                            {testing::StringField("description", "tagRelic")})
                       .Bytes());
    dir_.WriteFile(
        game + "/resources/Text_EN.arc",
        testing::TextArchiveWriter().Add("tags_items.txt", "tagRelic=Calamity\n").Bytes());
    // Steam writes its own folder with "/" and the libraries with escaped "\".
    std::string library = (dir_ / "library").string();
    for (size_t at = 0; (at = library.find('\\', at)) != std::string::npos; at += 2)
      library.insert(at, "\\");
    dir_.WriteFile("steam/steamapps/libraryfolders.vdf",
                   "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                       "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"219990\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
    const std::wstring steam = (dir_ / "steam").generic_wstring();
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", REG_SZ,
                        steam.c_str(), static_cast<DWORD>((steam.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
    dir_.MakeDir("viewer");
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Valve"); }
  testing::TempDir dir_;
  testing::ScopedEnvironment localAppData_{"LOCALAPPDATA", (dir_ / "local").string()};
};

TEST_F(SteamGame, ProgramFindsTheGameThroughTheRegistryAndCaches) {
  EXPECT_EQ(RunProgramIn(dir_.Path(), L"--viewer-dir viewer --export-catalogue items.txt"), 0);
  EXPECT_EQ(testing::ReadFileBytes(dir_ / "items.txt"),
            "records/items/gearrelic/b001_relic.dbr=Calamity\n");
  EXPECT_TRUE(
      std::filesystem::is_regular_file(dir_ / "local" / "Tessaly Debugger" / "item_catalogue.txt"));
}

// Documents redirected as OneDrive does it: the shell folder's registry value moved into OneDrive.
class RedirectedDocuments {
 public:
  explicit RedirectedDocuments(const std::wstring& folder) {
    DWORD size = sizeof old_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"Personal", RRF_RT_ANY | RRF_NOEXPAND, &type_,
                        old_, &size) == ERROR_SUCCESS;
    oldSize_ = size;
    Set(REG_EXPAND_SZ, folder.c_str(), static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  }
  ~RedirectedDocuments() {
    if (had_) {
      Set(type_, old_, oldSize_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal");
    }
  }

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  void Set(DWORD type, const void* data, DWORD size) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal", type, data, size);
  }
  bool had_ = false;
  DWORD type_ = REG_EXPAND_SZ;
  wchar_t old_[1024] = {};
  DWORD oldSize_ = 0;
};

TEST_F(SteamGame, FindSavesListsSteamCloudAndTheRedirectedDocuments) {
  const std::string cloud = "steam/userdata/123/219990/remote/save";
  dir_.WriteFile(cloud + "/main/_Anna/player.gdc", "x");
  dir_.WriteFile("OneDrive/Documents/My Games/Grim Dawn/save/main/_Bert/player.gdc", "x");
  const std::filesystem::path cloudFolder = (dir_ / cloud).make_preferred();
  dir_.WriteFile("viewer/Tessaly.ini", "[PATHS]\r\nGD Save Path=" + cloudFolder.string() + "\r\n");
  const RedirectedDocuments documents((dir_ / "OneDrive" / "Documents").wstring());
  ASSERT_EQ(RunProgramIn(dir_.Path(), L"--viewer-dir viewer --find-saves", dir_ / "out.txt"), 0);
  const std::string out = testing::ReadFileBytes(dir_ / "out.txt");
  EXPECT_NE(out.find("  " + cloudFolder.string() +
                     " | Steam Cloud (account 123) | 1 character | last change "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" (_Anna) | in use (Tessaly.ini)\r\n"), std::string::npos) << out;
  const auto onedrive = (dir_ / "OneDrive/Documents/My Games/Grim Dawn/save").make_preferred();
  EXPECT_NE(out.find("  " + onedrive.string() + " | OneDrive | 1 character | last change "),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace tessaly::app
