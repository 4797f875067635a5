// Files cases that need POSIX: a second process made with fork, permission bits that only an
// unprivileged user feels, the desktop opener xdg-open, and the user's language taken from the
// locale variables. files_win32_test.cpp has the Windows
// shell's side; files_test.cpp the cases shared by both systems.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "library/files/files.h"
#include "tests/support/environment.h"
#include "tests/support/posix/file_holder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly {
namespace {

using testing::TempDir;

const std::string kFixture = std::string(TESSALY_TEST_DATA_DIR) + "/version_fixture.exe";

// The fixture's translations are U.S. English first, then German: every user reads the first
// table, a German one too. The user's language comes from the locale variables here.
TEST(Files, VersionListReadsTheFirstTranslationWhateverTheUsersLanguage) {
  const testing::ScopedEnvironment all("LC_ALL", std::nullopt),
      messages("LC_MESSAGES", std::nullopt);
  for (const char* lang : {"de_DE.UTF-8", "de", "fr_FR.UTF-8", "de_AT.UTF-8"}) {
    const testing::ScopedEnvironment language("LANG", std::string(lang));
    std::vector<std::string> list;
    Files::VersionList(list, kFixture);
    ASSERT_EQ(list.size(), 13u) << lang;
    EXPECT_EQ(list[1], "CompanyName=Fixture Works") << lang;
    EXPECT_EQ(list[12], "Language=English (United States)(040904E4)") << lang;
  }
}

TEST(Files, IsOpenWhileAnotherProcessHoldsTheFile) {
  TempDir dir;
  const std::string path = dir.WriteFile("held.txt", "data").string();
  EXPECT_FALSE(Files::IsOpen(path));
  {
    testing::FileHolder holder(path);
    ASSERT_TRUE(holder.Opened());
    EXPECT_TRUE(Files::IsOpen(path));
    holder.Release();
    EXPECT_FALSE(Files::IsOpen(path));
  }
  // A file this process holds open is in use as well: an exclusive open would fail for it too.
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(Files::IsOpen(path));
  close(fd);
  EXPECT_FALSE(Files::IsOpen(path));
}

TEST(Files, AFileThatCannotBeOpenedCountsAsInUse) {
  TempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const std::string path = dir.WriteFile("secret.txt", "data").string();
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  // Unprivileged, so that the missing read permission counts under root too.
  EXPECT_EQ(testing::RunUnprivileged([&] { return Files::IsOpen(path) ? 1 : 0; }), 1);
}

// Puts a stand-in desktop opener first on PATH; it records its arguments, one per line, and
// exits with the code found in a file beside it.
class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    const auto bin = dir_.MakeDir("bin");
    dir_.WriteFile("bin/xdg-open",
                   "#!/bin/sh\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                   "mv \"$0.args.tmp\" \"$0.args\"\n"
                   "exit $(cat \"$0.code\" 2>/dev/null || echo 0)\n");
    chmod((bin / "xdg-open").c_str(), 0755);
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    Files::SetErrorDialog(nullptr);
  }
  void OpenerExitsWith(int code) { dir_.WriteFile("bin/xdg-open.code", std::to_string(code)); }
  std::string OpenerArgs() const { return testing::ReadFileBytes(dir_ / "bin/xdg-open.args"); }

  TempDir dir_;
  std::string oldPath_;
};

TEST_F(ShellOpenTest, DocumentGoesToTheOpenerAlone) {
  const auto doc = dir_.WriteFile("report.log", "log text").string();
  EXPECT_TRUE(Files::ShellOpen(doc, "", false));
  // One argument: the file. An empty parameter text adds no argument at all.
  EXPECT_EQ(OpenerArgs(), doc + "\n");
}

TEST_F(ShellOpenTest, NamesAreNeverReadByAShell) {
  const auto doc = dir_.WriteFile("a $(touch pwned); b'c\".log", "x").string();
  EXPECT_TRUE(Files::ShellOpen(doc, "", false));
  EXPECT_EQ(OpenerArgs(), doc + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(ShellOpenTest, NameStartingWithADashIsNoOption) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  dir_.WriteFile("--help", "x");
  const bool ok = Files::ShellOpen("--help", "", false);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ok);
  EXPECT_EQ(OpenerArgs(), "./--help\n");
}

TEST_F(ShellOpenTest, FailureShowsTheDialogOnlyOnRequest) {
  const auto doc = dir_.WriteFile("report.log", "x").string();
  std::vector<std::string> shown;
  Files::SetErrorDialog([&](const std::string& m) { shown.push_back(m); });

  OpenerExitsWith(3);
  EXPECT_FALSE(Files::ShellOpen(doc, "", false));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Files::ShellOpen(doc, "", true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "No application is associated with the specified file for this operation");

  OpenerExitsWith(2);
  EXPECT_FALSE(Files::ShellOpen(doc, "", true));
  EXPECT_EQ(shown.back(), "The specified file was not found");

  // Without an installed dialog a failure is only the result.
  Files::SetErrorDialog(nullptr);
  EXPECT_FALSE(Files::ShellOpen(doc, "", true));
}

TEST_F(ShellOpenTest, NoOpenerInstalled) {
  setenv("PATH", (dir_.Path() / "empty").c_str(), 1);
  std::vector<std::string> shown;
  Files::SetErrorDialog([&](const std::string& m) { shown.push_back(m); });
  EXPECT_FALSE(Files::ShellOpen(dir_.WriteFile("x.log", "x").string(), "", true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Cannot start xdg-open: The specified file was not found");
}

TEST_F(ShellOpenTest, ProgramGetsItsParametersAsSeparateArguments) {
  const auto out = dir_ / "program.out";
  const auto program = dir_.WriteFile("program.sh",
                                      "#!/bin/sh\n"
                                      "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" +
                                          out.string() + ".tmp\"\nmv \"" + out.string() +
                                          ".tmp\" \"" + out.string() + "\"\n");
  chmod(program.c_str(), 0755);
  EXPECT_TRUE(Files::ShellOpen(
      program.string(), R"(one "two words" $(touch pwned) say\"hi\" "" \\server\share)", false));
  // The program runs on its own; wait for its output file to appear.
  for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(testing::ReadFileBytes(out),
            R"([one][two words][$(touch][pwned)][say"hi"][][\\server\share])");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
}  // namespace tessaly
