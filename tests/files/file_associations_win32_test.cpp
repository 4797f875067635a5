// The registry values Associate writes under HKEY_CLASSES_ROOT, which only Windows has: the
// type name, its description, the icon and the open verb with its command.
// Its extensions differ from the other association tests': test programs run side by side and
// share one registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "library/files/files.h"
#include "tests/support/associations.h"

namespace tessaly {
namespace {

// The default value of a key, or "(no key)".
std::wstring DefaultValue(const std::wstring& key) {
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  const LONG rc =
      RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size);
  if (rc == ERROR_FILE_NOT_FOUND) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) {
      return L"(no key)";
    }
    RegCloseKey(k);
    return L"(no value)";
  }
  return buffer;
}

TEST(FileAssociationsWin32, AssociateWritesTheTypeItsIconAndTheOpenVerb) {
  const testing::AssociationSandbox sandbox({".twq"});
  ASSERT_TRUE(Files::Associate("report.twq", "C:\\Tools\\viewer.exe", " ", 3, false));
  const struct {
    const wchar_t* key;
    const wchar_t* value;
  } cases[] = {
      {L".twq", L"twqfile"},
      {L"twqfile", L"twqfile"},
      {L"twqfile\\DefaultIcon", L"C:\\Tools\\viewer.exe,3"},
      {L"twqfile\\Shell\\Open", L"&Open"},
      {L"twqfile\\Shell\\Open\\Command", L"\"C:\\Tools\\viewer.exe\" \"%1\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultValue(c.key), c.value) << c.key;

  ASSERT_TRUE(Files::DeAssociate(".twq", true));
  EXPECT_EQ(DefaultValue(L"twqfile\\Shell\\Open"), L"(no key)");
  EXPECT_EQ(DefaultValue(L"twqfile\\Shell"), L"(no value)") << "only the verb goes";
  EXPECT_EQ(DefaultValue(L"twqfile\\DefaultIcon"), L"C:\\Tools\\viewer.exe,3");
  EXPECT_EQ(DefaultValue(L".twq"), L"twqfile");
}

TEST(FileAssociationsWin32, DeAssociateOfAnUnknownExtensionCreatesNoKey) {
  const testing::AssociationSandbox sandbox({".twu"});
  EXPECT_FALSE(Files::DeAssociate("x.twu", true));
  EXPECT_EQ(DefaultValue(L".twu"), L"(no key)");
}

}  // namespace
}  // namespace tessaly
