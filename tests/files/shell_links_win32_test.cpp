// Alternate data streams and owners as only Windows has them: streams named on an NTFS file,
// the backup interface that walks them, a file held open without sharing, and account names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "library/files/files.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::PerSystem;
using testing::TempDir;

bool WriteStream(const std::wstring& path, const std::string& bytes) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == bytes.size();
}

TEST(StreamNamesWin32, NamedStreamsAreListedWithTheirSizes) {
  const TempDir dir;
  const std::filesystem::path file = dir.WriteFile("download.zip", "PK");
  const std::string name = text::PathToUtf8(file);
  std::vector<Files::StreamEntry> list{{"stale", 1}};
  Files::ADSFileNames(name, list);
  EXPECT_TRUE(list.empty());

  const std::string zone = "[ZoneTransfer]\r\nZoneId=3\r\n";
  const bool written = WriteStream(file.wstring() + L":Zone.Identifier", zone);
  Files::ADSFileNames(name, list);
  // Wine keeps no streams beside a file, and its BackupRead is a stub that fails.
  const PerSystem<std::vector<Files::StreamEntry>> expected{
      {},
      {{name + ":Zone.Identifier", static_cast<uint32_t>(zone.size())}},
      std::vector<Files::StreamEntry>{}};
  if (!testing::RunningUnderWine()) {
    ASSERT_TRUE(written);
  }
  EXPECT_EQ(list, expected.Here());

  // Held open by another program: the walk cannot open the file.
  const HANDLE held =
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Files::ADSFileNames(name, list);
  CloseHandle(held);
  EXPECT_TRUE(list.empty());
}

TEST(FileOwnerWin32, TheAccountOwningANewFileIsTheUsers) {
  const TempDir dir;
  const std::string owner = Files::Owner(text::PathToUtf8(dir.WriteFile("owned.txt", "x")));
  wchar_t user[256] = {};
  DWORD size = 256;
  ASSERT_TRUE(GetUserNameW(user, &size));
  const std::string account = owner.substr(owner.find('\\') + 1);
  EXPECT_EQ(account, text::Utf16ToUtf8(reinterpret_cast<char16_t*>(user))) << owner;
  EXPECT_GT(owner.find('\\'), 0u) << "a domain or computer name comes first";
}

}  // namespace
}  // namespace tessaly
