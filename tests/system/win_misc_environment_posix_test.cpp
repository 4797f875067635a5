// Machine settings as POSIX keeps them: /etc/environment, systemd units, the X server's screen
// saver and /proc/self/cmdline; the Windows side keeps them in the registry and the session
// (win_misc_environment_win32_test.cpp).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "library/system/win_misc.h"
#include "platform/command_line.h"
#include "platform/system_environment.h"
#include "platform/system_root.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"
#include "tests/support/posix/virtual_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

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
  void TearDown() override { platform::SetSystemRoot("/"); }
  TempDir root_;
};

using SystemEnvironmentTest = MachineTest;

TEST_F(SystemEnvironmentTest, EnvironmentFileInOrderWithReferencesExpanded) {
  ScopedEnvironment home("TESSALY_ENV_HOME", "/home/vessa");
  root_.WriteFile("etc/environment",
                  "# machine-wide\n"
                  "\n"
                  "PATH=\"/usr/local/bin:/usr/bin\"\n"
                  "  LANG=en_ZA.UTF-8\n"
                  "export EDITOR='vi -n'\n"
                  "B=%TESSALY_ENV_HOME%/b\n"
                  "A=${TESSALY_ENV_HOME}:$TESSALY_ENV_HOME/x\n"
                  "not a variable\n"
                  "EMPTY=\n"
                  "LANG=en_GB.UTF-8\n");
  Lines list{"stale"};
  WinMisc::GetSystemEnvVarList(list);
  EXPECT_EQ(list, (Lines{"PATH=/usr/local/bin:/usr/bin", "LANG=en_GB.UTF-8", "EDITOR=vi -n",
                         "B=/home/vessa/b", "A=/home/vessa:/home/vessa/x", "EMPTY="}));
  EXPECT_EQ(WinMisc::GetSystemEnvVar("A"), "/home/vessa:/home/vessa/x");
  EXPECT_EQ(WinMisc::GetSystemEnvVar("LANG"), "en_GB.UTF-8");
  EXPECT_EQ(WinMisc::GetSystemEnvVar("lang"), "");  // names are exact here
  EXPECT_EQ(WinMisc::GetSystemEnvVar("MISSING"), "");
}

// Runs the system's own reader of /etc/environment, pam_env, through a PAM service of our own,
// and gives the environment it sets; nothing where PAM or the module is not installed.
class PamEnvironment {
 public:
  PamEnvironment() {
    lib_ = dlopen("libpam.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib_ == nullptr) return;
    start_ = reinterpret_cast<StartFn>(dlsym(lib_, "pam_start_confdir"));
    open_ = reinterpret_cast<OpenFn>(dlsym(lib_, "pam_open_session"));
    list_ = reinterpret_cast<ListFn>(dlsym(lib_, "pam_getenvlist"));
    end_ = reinterpret_cast<EndFn>(dlsym(lib_, "pam_end"));
    dir_.WriteFile("empty.conf", "");
    dir_.WriteFile("tessaly-env", "session required pam_env.so readenv=1 user_readenv=0 envfile=" +
                                      (dir_ / "environment").string() +
                                      " conffile=" + (dir_ / "empty.conf").string() + "\n");
  }
  ~PamEnvironment() {
    if (lib_ != nullptr) dlclose(lib_);
  }

  std::optional<Lines> Read(const std::string& text) {
    if (!start_ || !open_ || !list_ || !end_) return std::nullopt;
    dir_.WriteFile("environment", text);
    const passwd* user = getpwuid(getuid());
    const Conversation conversation{[](int, const void**, void**, void*) { return 19; }, nullptr};
    void* pam = nullptr;
    if (start_("tessaly-env", user ? user->pw_name : "root", &conversation, dir_.Path().c_str(),
               &pam) != 0) {
      return std::nullopt;
    }
    std::optional<Lines> result;
    if (open_(pam, 0) == 0) {
      result.emplace();
      char** list = list_(pam);
      for (char** entry = list; entry != nullptr && *entry != nullptr; ++entry) {
        result->push_back(*entry);
        free(*entry);
      }
      free(list);
    }
    end_(pam, 0);
    return result;
  }

 private:
  // The PAM interface as pam_start(3) documents it.
  struct Conversation {
    int (*conv)(int, const void**, void**, void*);
    void* appdata;
  };
  using StartFn = int (*)(const char*, const char*, const Conversation*, const char*, void**);
  using OpenFn = int (*)(void*, int);
  using ListFn = char** (*)(void*);
  using EndFn = int (*)(void*, int);

  TempDir dir_;
  void* lib_ = nullptr;
  StartFn start_ = nullptr;
  OpenFn open_ = nullptr;
  ListFn list_ = nullptr;
  EndFn end_ = nullptr;
};

// Every answer below is what pam_env (Linux-PAM 1.5.2) set from that text, read through
// PamEnvironment; where the module is installed the test asks it again, so the table cannot
// drift from the system's reader.
TEST_F(SystemEnvironmentTest, EnvironmentFileIsReadAsPamEnvReadsIt) {
  const std::string x8188(8188, 'x'), x8189(8189, 'x'), x8186(8186, 'x'), x4000(4000, 'x');
  const std::string y4188(4188, 'y'), y4189(4189, 'y');
  const struct Case {
    std::string text;
    Lines variables;
  } cases[] = {
      {"A=1\nB=2", {"A=1", "B=2"}},  // the last line needs no line end
      // A "#" anywhere ends the line: after a value, inside one, inside quotes, escaped.
      {"A=v # c\nB=a#b\nC=\"x # y\"\nD='x # y'\nE=x\\#y\nF=\"x\"#c\n",
       {"A=v ", "B=a", "C=x ", "D=x ", "E=x\\", "F=x"}},
      {"#A=1\n \t#B=2\nC#D=1\n", {}},
      // Blanks: skipped before the name, part of the value, never around "=".
      {"  \tA=1\nB= 1\nC = 1\nD =1\nE=1   \nF=1\t\n", {"A=1", "B= 1", "E=1   ", "F=1\t"}},
      // A carriage return is text like any other, even before the line feed.
      {"A=1\r\nB=\"1\"\r\nC=a\rb\n\rD=1\n\r\nE=2\n", {"A=1\r", "B=1\"\r", "C=a\rb", "E=2"}},
      // A backslash at the end joins the next line that is not empty once its comment is cut.
      {"A=a\\\nb\nB=a\\\n  b\n", {"A=ab", "B=a  b"}},
      {"A=a\\\\\nB=2\n", {"A=a\\B=2"}},
      {"A=1\\\n\n  #c\n  \nB=2\n", {"A=1B=2"}},
      // A line that holds a "#" ends there, whatever comes before it.
      {"A=1 #c\\\nB=2\n#c\\\nC=3\nD=a\\\nb#c\\\nE=4\n", {"A=1 ", "B=2", "C=3", "D=ab", "E=4"}},
      {"A=x\\\r\nB=2\n", {"A=x\\\r", "B=2"}},
      {"B=2\nA=1\\\n", {"B=2"}},  // nothing left to join: the line is lost
      // A quote at the start goes, and with it a quote of either kind at the end.
      {"A=\"open\nB=open\"\nC=\"a\"b\"\nD=\"a\" \"b\"\nE='q\"\nF=\"x\" \nG=\" x \"\n",
       {"A=open", "B=open\"", "C=a\"b", "D=a\" \"b", "E=q", "F=x\" ", "G= x "}},
      {"A=\"\nB=''\nC=\nD=\"\"\n", {"A=", "B=", "C=", "D="}},
      // One "export " exactly; no other blank after it, and the word alone is a name.
      {"export A=1\n export B=2\nexport\tC=3\nexport  D=4\nEXPORT E=5\nexport export F=6\n",
       {"A=1", "B=2"}},
      {"exportA=1\nexport=2\nexport G\nH\n=1\n", {"exportA=1", "export=2"}},
      // Names: letters, digits (first too) and underscores, nothing else.
      {"1A=1\n_B=2\na=3\nA-B=1\nA.B=1\nA$=1\n\xc3\x84=1\nA B=1\nA:B=1\n", {"1A=1", "_B=2", "a=3"}},
      // A name defined again keeps its place and takes the later value; references stay as
      // written (they are expanded when asked for, not when read).
      {"A=1\nB=2\nA=3\n", {"A=3", "B=2"}},
      // A name alone removes the variable; set again, it comes last.
      {"A=1\nB=2\nC=3\nexport=4\n B\nexport\nA#x\nexport C\nA=5\nD E\nD \n", {"A=5"}},
      {"A=$HOME/x ${HOME} @{HOME} \\$x %HOME%\nB=x=y\n",
       {"A=$HOME/x ${HOME} @{HOME} \\$x %HOME%", "B=x=y"}},
      // A line longer than 8190 bytes ends the reading, as does a longer joined line.
      {"C=1\nA=" + x8188 + "\nB=2\n", {"C=1", "A=" + x8188, "B=2"}},
      {"C=1\nA=" + x8189 + "\nB=2\n", {"C=1"}},
      {"A=" + x8186 + " #cc\nB=2\n", {}},
      {"A=" + x4000 + "\\\n" + y4188 + "\nB=2\n", {"A=" + x4000 + y4188, "B=2"}},
      {"C=1\nA=" + x4000 + "\\\n" + y4189 + "\nB=2\n", {"C=1"}},
  };
  PamEnvironment pam;
  bool askedPam = false;
  for (const auto& c : cases) {
    root_.WriteFile("etc/environment", c.text);
    Lines ours;
    for (const auto& name : platform::SystemEnvironmentNames())
      ours.push_back(name + "=" + platform::SystemEnvironmentValue(name).value_or("(none)"));
    EXPECT_EQ(ours, c.variables) << c.text.substr(0, 80);
    if (const auto theirs = pam.Read(c.text)) {
      askedPam = true;
      EXPECT_EQ(*theirs, c.variables) << "pam_env itself reads otherwise: " << c.text.substr(0, 80);
    }
  }
  if (!askedPam) std::cout << "pam_env is not installed: the table was not checked against it\n";
}

TEST_F(SystemEnvironmentTest, NoEnvironmentFileGivesNothing) {
  Lines list{"stale"};
  WinMisc::GetSystemEnvVarList(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(WinMisc::GetSystemEnvVar("PATH"), "");
}

using ServiceDescriptionTest = MachineTest;

TEST_F(ServiceDescriptionTest, ExistingUnitsGetADropIn) {
  root_.WriteFile("etc/systemd/system/local.service", "[Unit]\n");
  root_.WriteFile("usr/lib/systemd/system/packaged.service", "[Unit]\n");
  root_.WriteFile("lib/systemd/system/tpl@.service", "[Unit]\n");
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
  for (const std::string& name : Lines{"missing", "", ".service", "../../outside", "real/../real",
                                       "re al", "real\n", ".hidden", std::string(300, 'a')}) {
    WinMisc::ServiceDescription(name, "x");
  }
  Lines entries;
  for (const auto& e : fs::recursive_directory_iterator(root_.Path())) {
    entries.push_back(fs::relative(e.path(), root_.Path()).string());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Lines{"etc", "etc/systemd", "etc/systemd/system",
                            "etc/systemd/system/real.service", "outside.service"}));
}

TEST_F(ServiceDescriptionTest, WithoutRightsNothingHappensOtherFailuresRaise) {
  root_.WriteFile("etc/systemd/system/locked.service", "[Unit]\n");
  fs::permissions(root_.Path(),
                  fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(root_ / "etc/systemd/system", fs::perms::owner_read | fs::perms::owner_exec |
                                                    fs::perms::others_read |
                                                    fs::perms::others_exec);
  for (const auto& sub : {"etc", "etc/systemd"}) {
    fs::permissions(root_ / sub, fs::perms::others_exec | fs::perms::others_read,
                    fs::perm_options::add);
  }
  const int rc = testing::RunUnprivileged([] {
    try {
      WinMisc::ServiceDescription("locked", "x");
      return 0;
    } catch (...) {
      return 1;
    }
  });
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
  WinMisc::SetProgramArguments({});
  // The test program runs with GoogleTest's own options, or none.
  std::string filter;
  for (size_t i = 1; i < own.size(); ++i) {
    if (own[i].rfind("--gtest_filter=", 0) == 0 && filter.empty()) filter = own[i].substr(15);
  }
  EXPECT_EQ(WinMisc::ParamTag("--GTEST_FILTER", false), filter);
}

// Screen-saver cases run on an X server of their own, never through a desktop's session bus.
class ScreenSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    no_bus_.emplace("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    ASSERT_EQ(access("/usr/bin/Xvfb", X_OK), 0) << "Xvfb missing: run scripts/setup.sh test";
    screen_.emplace("320x200x24");
    ASSERT_TRUE(screen_->Started()) << "Xvfb did not start";
    display_env_.emplace("DISPLAY", screen_->Display());
  }
  void TearDown() override {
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
  WinMisc::SetScreenSaver(false);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
  WinMisc::SetScreenSaver(true);
  EXPECT_TRUE(WinMisc::GetScreenSaver());
}

TEST(WinMiscScreenSaver, WithoutADisplayItIsOffAndStaysSo) {
  ScopedEnvironment none("DISPLAY", std::nullopt);
  ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
  WinMisc::SetScreenSaver(true);
  EXPECT_FALSE(WinMisc::GetScreenSaver());
}

}  // namespace
}  // namespace tessaly
