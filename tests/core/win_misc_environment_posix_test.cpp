// Machine settings as POSIX keeps them: /etc/environment, systemd units, the X server's screen
// saver and /proc/self/cmdline; the Windows side keeps them in the registry and the session
// (win_misc_environment_win32_test.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/core/win_misc.h"
#include "platform/command_line.h"
#include "platform/system_root.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"
#include "tests/support/posix/virtual_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

// Checks the POSIX side of WinMisc against real files, processes and displays. The file-based
// tests write /etc/environment or unit files into a temp folder that stands in for the system
// root, call WinMisc, then compare the returned list or the files left on disk. The
// program-argument test compares a lookup with the process's own command line. The screen-saver
// tests talk to a private X server reached through DISPLAY. System root, environment variables and
// saved arguments are process-wide, so the fixtures and scoped objects put root and variables
// back.
extern char** environ;

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScopedEnvironment;
using testing::TempDir;
using Lines = std::vector<std::string>;

// A machine of its own under a temp folder: /etc and the unit folders live there.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetSystemRoot(root_.Path()); }
  // Runs before root_ is destroyed, so the process-wide root never points at a folder that is
  // gone.
  void TearDown() override { platform::SetSystemRoot("/"); }
  TempDir root_;
};

using SystemEnvironmentTest = MachineTest;

TEST_F(SystemEnvironmentTest, EnvironmentFileInOrderWithReferencesExpanded) {
  // Must be set before the list is read, because the references in the file are expanded from the
  // process environment.
  ScopedEnvironment home("TESSALY_ENV_HOME", "/home/vessa");
  // Comments, blank lines, lines without "=" and names that start with a digit are dropped.
  // Leading blanks, "export", a trailing carriage return and paired quotes are stripped, while the
  // unpaired quote of HALF stays in its value.
  root_.WriteFile("etc/environment",
                  "# machine-wide\n"
                  "\n"
                  "PATH=\"/usr/local/bin:/usr/bin\"\n"
                  "  LANG=en_ZA.UTF-8\r\n"
                  "export EDITOR='vi -n'\n"
                  "B=%TESSALY_ENV_HOME%/b\n"
                  "A=${TESSALY_ENV_HOME}:$TESSALY_ENV_HOME/x\n"
                  "not a variable\n"
                  "1BAD=x\n"
                  "EMPTY=\n"
                  "LANG=en_GB.UTF-8\n"
                  "HALF=\"open\n");
  // The old entry shows that the call replaces the list rather than adding to it.
  Lines list{"stale"};
  WinMisc::GetSystemEnvVarList(list);
  // LANG is given twice: the later value en_GB.UTF-8 wins but keeps the first one's place, second
  // in the list.
  EXPECT_EQ(list,
            (Lines{"PATH=/usr/local/bin:/usr/bin", "LANG=en_GB.UTF-8", "EDITOR=vi -n",
                   "B=/home/vessa/b", "A=/home/vessa:/home/vessa/x", "EMPTY=", "HALF=\"open"}));
  EXPECT_EQ(WinMisc::GetSystemEnvVar("A"), "/home/vessa:/home/vessa/x");
  EXPECT_EQ(WinMisc::GetSystemEnvVar("LANG"), "en_GB.UTF-8");
  EXPECT_EQ(WinMisc::GetSystemEnvVar("lang"), "");  // names are exact here
  EXPECT_EQ(WinMisc::GetSystemEnvVar("MISSING"), "");
}

TEST_F(SystemEnvironmentTest, NoEnvironmentFileGivesNothing) {
  Lines list{"stale"};
  WinMisc::GetSystemEnvVarList(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(WinMisc::GetSystemEnvVar("PATH"), "");
}

using ServiceDescriptionTest = MachineTest;

TEST_F(ServiceDescriptionTest, ExistingUnitsGetADropIn) {
  // One unit in each of the three unit folders; whichever holds the unit, the drop-in is expected
  // under etc/systemd/system.
  root_.WriteFile("etc/systemd/system/local.service", "[Unit]\n");
  root_.WriteFile("usr/lib/systemd/system/packaged.service", "[Unit]\n");
  root_.WriteFile("lib/systemd/system/tpl@.service", "[Unit]\n");
  // A percent sign is doubled because systemd expands specifiers in unit files. Each control
  // character becomes one space, so a description cannot start a new line: "\r\n" gives two
  // spaces, and U+0085, two bytes in UTF-8, gives one. The NUL case passes its length, 1 + 1 + 22
  // = 24, since the literal alone would end at the NUL.
  struct Case {
    std::string name, description, dropIn, content;
  } cases[] = {
      {"local", "Local cache", "local.service.d", "[Unit]\nDescription=Local cache\n"},
      {"packaged.service", "100% safe", "packaged.service.d", "[Unit]\nDescription=100%% safe\n"},
      {"tpl@", "a\nExecStart=/bin/evil\r\nb", "tpl@.service.d",
       "[Unit]\nDescription=a ExecStart=/bin/evil  b\n"},
      // systemd ends a line at a NUL too; every other control character goes the same way.
      {"local", std::string("a\0ExecStartPre=/bin/evil", 24), "local.service.d",
       "[Unit]\nDescription=a ExecStartPre=/bin/evil\n"},
      {"local", "tab\there\x01\x1F\x7F|\u0085|\u00e9", "local.service.d",
       "[Unit]\nDescription=tab here   | |\u00e9\n"},
  };
  for (const auto& c : cases) {
    WinMisc::ServiceDescription(c.name, c.description);
    const auto file = root_.Path() / "etc/systemd/system" / c.dropIn / "description.conf";
    ASSERT_TRUE(fs::exists(file)) << c.name;
    EXPECT_EQ(ReadFileBytes(file), c.content) << c.name;
  }
  // A second call replaces the description.
  WinMisc::ServiceDescription("local", "Second");
  EXPECT_EQ(ReadFileBytes(root_ / "etc/systemd/system/local.service.d/description.conf"),
            "[Unit]\nDescription=Second\n");
}

TEST_F(ServiceDescriptionTest, MissingUnitsAndBadNamesTouchNothing) {
  root_.WriteFile("etc/systemd/system/real.service", "[Unit]\n");
  root_.WriteFile("outside.service", "[Unit]\n");
  // The 300-letter name is over the 255 bytes that Linux file systems commonly allow for a file
  // name.
  for (const std::string& name : Lines{"missing", "", ".service", "../../outside", "real/../real",
                                       "re al", "real\n", ".hidden", std::string(300, 'a')}) {
    WinMisc::ServiceDescription(name, "x");
  }
  Lines entries;
  for (const auto& e : fs::recursive_directory_iterator(root_.Path())) {
    entries.push_back(fs::relative(e.path(), root_.Path()).string());
  }
  // Directory iteration has no fixed order. Comparing the whole tree also catches an empty drop-in
  // folder left behind.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Lines{"etc", "etc/systemd", "etc/systemd/system",
                            "etc/systemd/system/real.service", "outside.service"}));
}

TEST_F(ServiceDescriptionTest, WithoutRightsNothingHappensOtherFailuresRaise) {
  root_.WriteFile("etc/systemd/system/locked.service", "[Unit]\n");
  fs::permissions(root_.Path(),
                  fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  // Others may list and enter the unit folder but not create anything in it. The owner loses write
  // permission too, so the refusal also holds for a non-root owner.
  fs::permissions(root_ / "etc/systemd/system", fs::perms::owner_read | fs::perms::owner_exec |
                                                    fs::perms::others_read |
                                                    fs::perms::others_exec);
  // Every parent folder must be passable, or the unit could not even be found and the test would
  // pass for the wrong reason.
  for (const auto& sub : {"etc", "etc/systemd"}) {
    fs::permissions(root_ / sub, fs::perms::others_exec | fs::perms::others_read,
                    fs::perm_options::add);
  }
  // An exception becomes 1, so 0 means that the call returned quietly.
  const int rc = testing::RunUnprivileged([] {
    try {
      WinMisc::ServiceDescription("locked", "x");
      return 0;
    } catch (...) {
      return 1;
    }
  });
  // Write permission comes back first, as the second half creates a file in this folder.
  fs::permissions(root_ / "etc/systemd/system", fs::perms::owner_all);
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(fs::exists(root_ / "etc/systemd/system/locked.service.d"));

  // A file where the drop-in folder belongs is no lack of rights.
  root_.WriteFile("etc/systemd/system/locked.service.d", "in the way");
  EXPECT_NE(testing::ErrorOf([] { WinMisc::ServiceDescription("locked", "x"); }), "(no error)");
}

TEST(WinMiscProgramArguments, WithoutSavedArgumentsTheSystemIsAsked) {
  const Lines own = platform::ProcessArguments();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(fs::canonical(own[0]), fs::canonical("/proc/self/exe"));
  // With the saved arguments emptied, ParamTag has to fall back on the process's own command line.
  WinMisc::SetProgramArguments({});
  // The test program runs with GoogleTest's own options, or none.
  std::string filter;
  // Starts at 1 to skip the program name and keeps the first match. The prefix is 15 characters
  // long, so "--gtest_filter=A.*" yields "A.*".
  for (size_t i = 1; i < own.size(); ++i) {
    if (own[i].rfind("--gtest_filter=", 0) == 0 && filter.empty()) filter = own[i].substr(15);
  }
  // The tag is in capitals and the option in lower case, so the lookup must ignore case here.
  // Without a filter both sides are empty.
  EXPECT_EQ(WinMisc::ParamTag("--GTEST_FILTER", false), filter);
}

// Screen-saver cases run on an X server of their own, never through a desktop's session bus.
class ScreenSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    no_bus_.emplace("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // A failed assertion here skips the test body, but TearDown still runs; resetting an empty
    // optional does nothing.
    ASSERT_EQ(access("/usr/bin/Xvfb", X_OK), 0) << "Xvfb missing: run scripts/setup.sh test";
    screen_.emplace("320x200x24");
    ASSERT_TRUE(screen_->Started()) << "Xvfb did not start";
    display_env_.emplace("DISPLAY", screen_->Display());
  }
  void TearDown() override {
    // DISPLAY is restored before the server it names is destroyed.
    display_env_.reset();
    no_bus_.reset();
    screen_.reset();
  }
  std::optional<testing::VirtualScreen> screen_;
  std::optional<ScopedEnvironment> display_env_;
  std::optional<ScopedEnvironment> no_bus_;
};

TEST_F(ScreenSaverTest, SwitchesOffAndOnAgain) {
  ASSERT_TRUE(WinMisc::GetScreenSaver());  // the server's default
  WinMisc::SetScreenSaver(false);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
  // Switching off twice must stay off, which a mere toggle would not do.
  WinMisc::SetScreenSaver(false);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
  WinMisc::SetScreenSaver(true);
  EXPECT_TRUE(WinMisc::GetScreenSaver());
}

TEST(WinMiscScreenSaver, WithoutADisplayItIsOffAndStaysSo) {
  ScopedEnvironment none("DISPLAY", std::nullopt);
  ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
  // Without a display the request must neither throw nor change what is reported.
  WinMisc::SetScreenSaver(true);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
}

}  // namespace
}  // namespace tessaly
