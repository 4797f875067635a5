#include <windows.h>

#include <gtest/gtest.h>

#include "platform/game_folders.h"
#include "tests/support/environment.h"

namespace tessaly::platform {
namespace {

using Paths = std::vector<std::filesystem::path>;

// Steam's key in this test's own Wine prefix (see CMakeLists.txt), removed again afterwards.
class SteamKey : public ::testing::Test {
 protected:
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Valve"); }
  void SetSteamPath(const std::wstring& value) {
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", REG_SZ,
                        value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
  }
};

TEST_F(SteamKey, SteamFolderComesFromTheRegistry) {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Valve");
  EXPECT_EQ(SteamFolders(), Paths{});
  SetSteamPath(L"c:/program files (x86)/steam");
  EXPECT_EQ(SteamFolders(), Paths{L"c:\\program files (x86)\\steam"});
  SetSteamPath(L"d:/Spiele/Steam \u00e9");
  EXPECT_EQ(SteamFolders(), Paths{L"d:\\Spiele\\Steam \u00e9"});
  SetSteamPath(L"");
  EXPECT_EQ(SteamFolders(), Paths{});
}

TEST(GameFolders, CacheFolderIsUnderLocalAppData) {
  testing::ScopedEnvironment local("LOCALAPPDATA", "C:\\Users\\p\\AppData\\Local");
  EXPECT_EQ(UserCacheFolder(),
            std::filesystem::path(L"C:\\Users\\p\\AppData\\Local\\Tessaly Debugger"));
  testing::ScopedEnvironment none("LOCALAPPDATA", std::nullopt);
  EXPECT_EQ(UserCacheFolder(), std::filesystem::path());
}

// The Documents known folder moved into OneDrive through the shell folders' registry value, as
// OneDrive does it (this test's own Wine prefix; the value is restored afterwards).
TEST(GameFolders, DocumentsFollowTheKnownFolderThenTheProfile) {
  const wchar_t* key =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  wchar_t old[1024] = {};
  DWORD oldSize = sizeof old, oldType = REG_EXPAND_SZ;
  const bool had = RegGetValueW(HKEY_CURRENT_USER, key, L"Personal", RRF_RT_ANY | RRF_NOEXPAND,
                                &oldType, old, &oldSize) == ERROR_SUCCESS;
  const std::wstring profile = L"C:\\Users\\player";
  const std::wstring redirected = profile + L"\\OneDrive\\Documents";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", REG_EXPAND_SZ, redirected.c_str(),
                            static_cast<DWORD>((redirected.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  {
    testing::ScopedEnvironment home("USERPROFILE", "C:\\Users\\player");
    EXPECT_EQ(DocumentsFolders(), (Paths{redirected, profile + L"\\Documents"}));
    testing::ScopedEnvironment none("USERPROFILE", std::nullopt);
    EXPECT_EQ(DocumentsFolders(), Paths{redirected});
  }
  EXPECT_EQ(WinePrefixes(), Paths{});
  if (had) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", oldType, old, oldSize);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Personal");
  }
}

}  // namespace
}  // namespace tessaly::platform
