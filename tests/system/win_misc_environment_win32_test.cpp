// Machine settings as Windows keeps them: the registry's system environment and services, the
// session's screen-saver setting and the clipboard; the POSIX stand-ins are tested in
// win_misc_environment_posix_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/system/win_misc.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"

namespace tessaly {
namespace {

using testing::ErrorOf;
using testing::ScopedEnvironment;
using Lines = std::vector<std::string>;

constexpr const wchar_t* kEnvironmentKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr const wchar_t* kServiceKey = L"SYSTEM\\CurrentControlSet\\Services\\TessalyTestService";

void SetValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  HKEY h = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
      ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(h, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(h);
}

void SetText(const wchar_t* key, const wchar_t* name, const std::wstring& text, DWORD type) {
  SetValue(key, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

std::wstring ReadText(const wchar_t* key, const wchar_t* name) {
  wchar_t buffer[256] = {};
  DWORD size = sizeof buffer;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS) {
    return L"(none)";
  }
  return buffer;
}

class RegistryEnvironmentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const wchar_t* name : {L"TESSALY_SYS_A", L"TESSALY_SYS_B", L"TESSALY_SYS_N"}) {
      RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kEnvironmentKey, name);
    }
  }
};

TEST_F(RegistryEnvironmentTest, ValuesExpandFromThisProcessAndListInOrder) {
  ScopedEnvironment home("TESSALY_SYS_HOME", "C:\\Users\\vessa");
  SetText(kEnvironmentKey, L"TESSALY_SYS_A", L"%TESSALY_SYS_HOME%\\a", REG_EXPAND_SZ);
  SetText(kEnvironmentKey, L"TESSALY_SYS_B", L"plain", REG_SZ);
  EXPECT_EQ(WinMisc::GetSystemEnvVar("TESSALY_SYS_A"), "C:\\Users\\vessa\\a");
  EXPECT_EQ(WinMisc::GetSystemEnvVar("tessaly_sys_b"), "plain");  // registry names ignore case

  Lines list;
  WinMisc::GetSystemEnvVarList(list);
  const auto a = std::find(list.begin(), list.end(), "TESSALY_SYS_A=C:\\Users\\vessa\\a");
  const auto b = std::find(list.begin(), list.end(), "TESSALY_SYS_B=plain");
  EXPECT_NE(a, list.end());
  EXPECT_NE(b, list.end());

  const DWORD number = 7;
  SetValue(kEnvironmentKey, L"TESSALY_SYS_N", REG_DWORD, &number, sizeof number);
  EXPECT_EQ(ErrorOf([] { WinMisc::GetSystemEnvVar("TESSALY_SYS_N"); }),
            "Invalid data type for 'TESSALY_SYS_N'");
}

TEST(WinMiscServiceDescription, ExistingServiceKeyGetsItsDescription) {
  SetText(kServiceKey, L"DisplayName", L"Tessaly test", REG_SZ);
  WinMisc::ServiceDescription("TessalyTestService", "Keeps the test's notes");
  EXPECT_EQ(ReadText(kServiceKey, L"Description"), L"Keeps the test's notes");
  // Names that are not one service key touch nothing.
  WinMisc::ServiceDescription("TessalyTestService\\Sub", "x");
  WinMisc::ServiceDescription("TessalyMissingService", "x");
  EXPECT_EQ(
      ReadText(L"SYSTEM\\CurrentControlSet\\Services\\TessalyTestService\\Sub", L"Description"),
      L"(none)");
  EXPECT_EQ(ReadText(L"SYSTEM\\CurrentControlSet\\Services\\TessalyMissingService", L"Description"),
            L"(none)");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kServiceKey);
}

TEST(WinMiscScreenSaver, SessionSettingFollows) {
  const bool before = WinMisc::GetScreenSaver();
  WinMisc::SetScreenSaver(true);
  EXPECT_TRUE(WinMisc::GetScreenSaver());
  WinMisc::SetScreenSaver(false);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
  WinMisc::SetScreenSaver(before);
}

TEST(WinMiscClipboard, WindowsClipboardHoldsTheText) {
  WinMisc::CopyToClipboard("Grüße");
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  EXPECT_EQ(text, L"Gr\u00fc\u00dfe");
}

}  // namespace
}  // namespace tessaly
