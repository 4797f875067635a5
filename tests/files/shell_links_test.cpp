// Shortcuts written and read back, and file owners, on both systems: shell links on Windows,
// desktop launchers elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "library/files/files.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::PerSystem;
using testing::TempDir;

std::string Utf8(std::filesystem::path p) {
  return text::PathToUtf8(p.make_preferred());
}

const std::string kDelimiter(1, static_cast<char>(std::filesystem::path::preferred_separator));

TEST(ShellLinks, AShortcutLeadsBackToItsProgramByAnyExtension) {
  const TempDir dir;
  const std::string program = Utf8(dir.WriteFile("bin/viewer.exe", "MZ"));
  const std::string links = Utf8(dir.MakeDir("links")) + kDelimiter;
  Files::CreateShortCut(links, program, "Viewer", "--open \"my file.txt\"");
  for (const char* name : {"Viewer", "Viewer.lnk", "Viewer.desktop", "Viewer.txt"}) {
    EXPECT_EQ(Files::ShortCutTarget(links + name), program) << name;
  }
}

TEST(ShellLinks, TheFolderIsUsedAsGiven) {
  const TempDir dir;
  const std::string program = Utf8(dir.WriteFile("viewer.exe", "MZ"));
  const std::string folder = Utf8(dir.MakeDir("links"));
  Files::CreateShortCut(folder, program, "Viewer", "");
  EXPECT_EQ(Files::ShortCutTarget(folder + "Viewer"), program) << "beside the folder";
  EXPECT_EQ(Files::ShortCutTarget(folder + kDelimiter + "Viewer"), "");
}

// A link the Windows shell wrote is read on every system: by the shell on Windows, by the
// library's own reader elsewhere.
TEST(ShellLinks, ALinkFromWindowsShowsItsTarget) {
  const std::string link = std::string(TESSALY_TEST_DATA_DIR) + "/link_notepad";
  EXPECT_EQ(Files::ShortCutTarget(link), "C:\\windows\\notepad.exe");
  EXPECT_EQ(Files::ShortCutTarget(link + ".url"), "C:\\windows\\notepad.exe");
}

TEST(ShellLinks, WhatIsNoShortcutHasNoTarget) {
  const TempDir dir;
  dir.WriteFile("garbage.lnk", std::string(200, '\x4C'));
  dir.WriteFile("empty.lnk", "");
  for (const char* name : {"missing", "garbage", "empty"}) {
    EXPECT_EQ(Files::ShortCutTarget(Utf8(dir / name)), "") << name;
  }
  EXPECT_EQ(Files::ShortCutTarget(""), "");
  // An unwritable destination is not reported.
  EXPECT_NO_THROW(Files::CreateShortCut(Utf8(dir / "no" / "such") + kDelimiter,
                                        Utf8(dir / "viewer.exe"), "Viewer", ""));
  EXPECT_EQ(Files::ShortCutTarget(Utf8(dir / "no" / "such" / "Viewer")), "");
}

// The bytes of a shell link whose link information names `target` as its local path.
std::string LinkToLocalPath(const std::string& target) {
  std::string b;
  const auto put32 = [&b](size_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0x4C);
  b += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
  put32(0x2);  // link information only
  b.resize(0x4C, '\0');
  put32(0x1C + target.size() + 2), put32(0x1C), put32(1), put32(0);
  put32(0x1C), put32(0), put32(0x1C + target.size() + 1);  // local path, no share, empty suffix
  b += target + '\0' + '\0';
  put32(0);
  return b;
}

// Targets longer than the 260 characters of a MAX_PATH buffer come back whole, not cut into a
// path that names nothing.
TEST(ShellLinks, LongTargetsComeBackWhole) {
  const TempDir dir;
  const std::string links = Utf8(dir.MakeDir("links")) + kDelimiter;
  const std::string head = Utf8(dir.Path()) + kDelimiter;
  const std::string longProgram = head + std::string(300 - head.size() - 4, 'b') + ".exe";
  const std::string longLocal = "C:\\" + std::string(300 - 7, 'c') + ".exe";
  const std::string fits = "C:\\" + std::string(259 - 7, 'c') + ".exe";
  struct Case {
    const char* what;
    std::string target;
    bool written;  // by CreateShortCut; else a link as the Windows shell lays one out
    PerSystem<bool> whole;
  } cases[] = {
      {"LinkOf300", longLocal, false, {true, true}},
      {"LinkOf259", fits, false, {true, true}},
      // Wine's shell cuts the target's item list of a link it writes at MAX_PATH and then reads
      // no path out of it; Windows and the launcher elsewhere keep it.
      {"WrittenOf300", longProgram, true, {true, true, false}},
  };
  for (const auto& c : cases) {
    if (c.written) {
      Files::CreateShortCut(links, c.target, c.what, "");
    } else {
      dir.WriteFile(std::string("links/") + c.what + ".lnk", LinkToLocalPath(c.target));
    }
    EXPECT_EQ(Files::ShortCutTarget(links + c.what), c.whole.Here() ? c.target : "") << c.what;
  }
}

TEST(FileOwner, NamesTheOwnerOfAFileAndNothingForAMissingOne) {
  const TempDir dir;
  const std::string file = Utf8(dir.WriteFile("owned.txt", "x"));
  const std::string owner = Files::Owner(file);
  const size_t backslash = owner.find('\\');
  ASSERT_NE(backslash, std::string::npos) << owner;
  EXPECT_GT(backslash, 0u) << owner;
  EXPECT_LT(backslash + 1, owner.size()) << owner;
  EXPECT_EQ(Files::Owner(Utf8(dir.Path())), owner) << "a folder is owned alike";
  EXPECT_EQ(Files::Owner(Utf8(dir / "missing.txt")), "");
  EXPECT_EQ(Files::Owner(""), "");
}

}  // namespace
}  // namespace tessaly
