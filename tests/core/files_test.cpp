/*
 * Exercises Files against real files, processes and environment variables on Linux. Version data
 * comes from two prepared binaries and from the build constants of the test program itself, while
 * size and time tests create their files in a temporary folder. For files in use, a child process
 * holds one open and reports over pipes. Shell opening is watched through a script placed first on
 * PATH, which records its arguments. Tests that change the environment, the working folder or the
 * error dialog put it back, because the whole process shares them.
 */
#include "library/core/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>
#include <type_traits>

#include "build_version.h"
#include "library/core/errors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly {
namespace {

using testing::TempDir;

const std::string kFixture = std::string(TESSALY_TEST_DATA_DIR) + "/version_fixture.exe";
const std::string kFixture64 = std::string(TESSALY_TEST_DATA_DIR) + "/version_fixture64.dll";

std::string OwnVersion(bool withBuild) {
  const std::string head = std::to_string(build::kVersionMajor) + "." +
                           std::to_string(build::kVersionMinor) + "." +
                           std::to_string(build::kVersionRelease);
  const std::string b = std::to_string(build::kVersionBuild);
  return withBuild ? head + " (Build " + b + ")" : head + "." + b;
}

TEST(Files, NoInstanceCanBeMade) {
  // Checked while compiling: if an instance could be made or copied, the test would not build at
  // all.
  static_assert(!std::is_default_constructible_v<Files>);
  static_assert(!std::is_copy_constructible_v<Files>);
  try {
    Files::Create();
    // FAIL records the failure and returns without throwing, so the catch below does not swallow
    // it.
    FAIL() << "Create returned";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Files.Create - Cannot create an instance, class contains static functions only. "
                 "Usage Example : i := Files.Size('C:\\Test.txt')");
  }
  EXPECT_EQ(Files::Version(), "1.0.1");
}

TEST(Files, RunningExecutablePaths) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  // readlink adds no terminating zero, so the length it returns has to bound the string.
  const std::string exe(buf, static_cast<size_t>(n));
  // The slash is kept, since callers append a file name directly, as SelfPath() + SelfName() does
  // further down.
  const std::string folder = exe.substr(0, exe.rfind('/') + 1);
  EXPECT_EQ(Files::ApplicationPath(), folder);
  EXPECT_EQ(Files::SelfPath(), folder);
  // Holds only while the test is built as an executable of this name.
  EXPECT_EQ(Files::SelfName(), "files_test");
}

// ---- version information ------------------------------------------------------------------

struct VersionCase {
  // Also becomes the end of the test's name, so it may contain letters and digits only.
  std::string name;
  std::string file;
  std::string plain;
  std::string withBuild;
  // Four 16-bit parts, major highest; -1 stands for no version information. For 65535.2.300.40000
  // the parts are FFFF, 0002, 012C and 9C40.
  int64_t packed;
};
// Found by the test framework through the argument's namespace; without it a failure would print
// the raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.name;
}

class VersionOf : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionOf, StrAndInt) {
  const auto& c = GetParam();
  EXPECT_EQ(Files::VersionStr(c.file, false), c.plain);
  EXPECT_EQ(Files::VersionStr(c.file, true), c.withBuild);
  EXPECT_EQ(Files::VersionInt(c.file), c.packed);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VersionOf,
    ::testing::Values(VersionCase{"WindowsProgram", kFixture, "1.0.1.3", "1.0.1 (Build 3)",
                                  (int64_t{1} << 48) | (int64_t{0} << 32) | (1 << 16) | 3},
                      // Surrounding blanks and control characters are not part of the name.
                      VersionCase{"TrimmedName", " \t" + kFixture + "\r\n ", "1.0.1.3",
                                  "1.0.1 (Build 3)", (int64_t{1} << 48) | (1 << 16) | 3},
                      // Every part is an unsigned 16-bit number; a major of 32768 or more makes the
                      // packed number negative, as its signed 64-bit type dictates.
                      VersionCase{"LargeParts", kFixture64, "65535.2.300.40000",
                                  "65535.2.300 (Build 40000)",
                                  static_cast<int64_t>(0xFFFF0002012C9C40ull)},
                      VersionCase{"OnlyBlanksNameNoFile", "  \t ", "", "", -1},
                      VersionCase{"TextFile",
                                  std::string(TESSALY_TEST_DATA_DIR) + "/make_pe_fixture.py", "",
                                  "", -1},
                      VersionCase{"MissingFile", "/nonexistent/file.exe", "", "", -1}),
    [](const auto& info) { return info.param.name; });

TEST(Files, OwnVersionComesFromTheBuild) {
  EXPECT_EQ(Files::VersionStr("", true), OwnVersion(true));
  EXPECT_EQ(Files::VersionStr("", false), OwnVersion(false));
  // Each part is widened to 64 bits before the shift, because shifting a 32-bit int by 32 or more
  // is undefined.
  const int64_t packed = (int64_t{build::kVersionMajor} << 48) |
                         (int64_t{build::kVersionMinor} << 32) |
                         (int64_t{build::kVersionRelease} << 16) | build::kVersionBuild;
  EXPECT_EQ(Files::VersionInt(""), packed);
  // The running program named by its path is the same program.
  EXPECT_EQ(Files::VersionStr(Files::SelfPath() + Files::SelfName(), true), OwnVersion(true));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, since a later setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable, which is not the same as setting it to an empty text.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was absent before is removed again, not left behind empty.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, at the wrong moment.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Files, VersionListOfAWindowsProgram) {
  const ScopedEnv locale("LC_ALL", "C");
  // The old entry must be gone afterwards: the list is replaced, not appended to.
  std::vector<std::string> list{"left over"};
  Files::VersionList(list, kFixture);
  const std::vector<std::string> expected{
      "Comments=",  // missing from the table: the key with nothing after "="
      "CompanyName=Fixture Works",
      "FileDescription=Version fixture",
      "FileVersion=1.0.1.3",
      "InternalName=fixture",
      "LegalCopyright=\u00a9 Fixture Works \u2013 Z\u00fcrich",
      "LegalTrademarks=",
      "OriginalFilename=version_fixture.exe",
      "ProductName=Fixture",
      "ProductVersion=2.5",
      "PrivateBuild=",  // missing, and does not take ProductVersion's value
      "SpecialBuild=SB-7",
      "Language=English (United States)(040904E4)",
  };
  EXPECT_EQ(list, expected);

  Files::VersionList(list, kFixture64);
  // Stops the test here if the list is short, as the indexing below would read past its end.
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(list[0], "Comments=Comments value");
  EXPECT_EQ(list[11], "SpecialBuild=SpecialBuild value");
  EXPECT_EQ(list[12], "Language=English (South Africa)(1C0904B0)");
}

// The fixture's translations are U.S. English first, then German: a German user reads the
// German table, any other user the U.S. English one.
TEST(Files, VersionListReadsTheUsersLanguage) {
  // Both outrank LANG, so they have to be unset for the LANG values below to take effect.
  const ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  const struct {
    const char* lang;
    const char* company;
    const char* language;
  } cases[] = {
      {"de_DE.UTF-8", "CompanyName=Fixture Werke", "Language=German (Germany)(040704B0)"},
      {"de", "CompanyName=Fixture Werke", "Language=German (Germany)(040704B0)"},
      {"fr_FR.UTF-8", "CompanyName=Fixture Works", "Language=English (United States)(040904E4)"},
      {"de_AT.UTF-8", "CompanyName=Fixture Works", "Language=English (United States)(040904E4)"},
  };
  for (const auto& c : cases) {
    const ScopedEnv lang("LANG", c.lang);
    std::vector<std::string> list;
    Files::VersionList(list, kFixture);
    ASSERT_EQ(list.size(), 13u) << c.lang;
    EXPECT_EQ(list[1], c.company) << c.lang;
    EXPECT_EQ(list[12], c.language) << c.lang;
  }
}

TEST(Files, VersionListOfTheRunningProgram) {
  std::vector<std::string> list;
  Files::VersionList(list, "");
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(list[3], "FileVersion=" + OwnVersion(false));
  EXPECT_EQ(list[8], std::string("ProductName=") + build::kProductName);
  EXPECT_EQ(list[10], "PrivateBuild=");
  EXPECT_EQ(list[12], "Language=English (United States)(040904B0)");
}

// Three ways to have no version data: a name that is blank once trimmed, a missing file and a file
// that is no program. In each case the previous contents must be cleared, so stale entries cannot
// pass for a result.
TEST(Files, VersionListWithoutAResourceIsEmpty) {
  for (const std::string& name : {std::string("   "), kFixture + ".missing",
                                  std::string(TESSALY_TEST_DATA_DIR) + "/make_pe_fixture.py"}) {
    std::vector<std::string> list{"stale"};
    Files::VersionList(list, name);
    EXPECT_TRUE(list.empty()) << name;
  }
}

// ---- size and time -----------------------------------------------------------------------

TEST(Files, SizeOfFilesDirectoriesAndPatterns) {
  TempDir dir;
  // Written before a.txt, so a search that took files in order of creation would return 5 instead
  // of 3 for "*.txt".
  dir.WriteFile("b.txt", "12345");
  dir.WriteFile("a.txt", "123");
  // Upper case sorts before lower case here, which makes this the first match of "*.*"; that
  // pattern also accepts names without a dot.
  dir.WriteFile("README", "1234567");
  dir.MakeDir("sub");
  const std::string d = dir.Path().string() + "/";

  struct Case {
    std::string name;
    int32_t size;
  } cases[] = {
      {d + "b.txt", 5},  {d + "missing.txt", -1},
      {d + "sub", 0},    // a directory matches too, with no size
      {d + "*.txt", 3},  // the first match by name is a.txt
      {d + "?.txt", 3},  {d + "b*", 5},
      {d + "READ??", 7}, {d + "*.*", 7},  // every name, "README" first
      {d + "*.doc", -1}, {"/nonexistent-folder/*.txt", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Files::Size(c.name), c.size) << c.name;
}

TEST(Files, SizeOfAFileBeyond2GiBIsTheLargest32BitValue) {
  TempDir dir;
  const auto path = dir / "big.bin";
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 3221225472 bytes would turn negative if cut to a signed 32-bit number and could look like the
  // -1 of a missing file. The result stops at the largest value instead.
  ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);  // sparse: takes no space
  close(fd);
  EXPECT_EQ(Files::Size(path.string()), 2147483647);
}

TEST(Files, TimeIsLocalToTheEvenSecond) {
  TempDir dir;
  const auto path = dir.WriteFile("stamped.txt", "x");
  // Sets the file's time from local calendar fields, in whatever zone the machine has, so the
  // expected values hold everywhere.
  const auto setLocalTime = [&](int y, int mo, int d, int h, int mi, int s) {
    struct tm t {};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d;
    // With tm_isdst at -1, mktime works out for itself whether daylight time applied on that date.
    t.tm_hour = h, t.tm_min = mi, t.tm_sec = s, t.tm_isdst = -1;
    // The first entry is the access time and the second the modification time; both get the same
    // moment.
    const struct timespec times[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };

  setLocalTime(2021, 6, 15, 13, 45, 27);
  // 15 June 2021 is day 44362 after 30 December 1899; 27 seconds go down to 26.
  EXPECT_DOUBLE_EQ(Files::Time(path.string()), 44362 + (13 * 3600 + 45 * 60 + 26) / 86400.0);
  setLocalTime(1999, 12, 31, 0, 0, 0);
  EXPECT_DOUBLE_EQ(Files::Time(path.string()), 36525.0);
  EXPECT_DOUBLE_EQ(Files::Time((dir.Path() / "*.txt").string()), 36525.0);
  // Before 1980 a DOS stamp cannot hold the time.
  setLocalTime(1975, 3, 1, 12, 0, 0);
  // The same 0.0 is returned for a missing file, so callers cannot tell the two cases apart by the
  // result.
  EXPECT_EQ(Files::Time(path.string()), 0.0);
  EXPECT_EQ(Files::Time((dir.Path() / "missing").string()), 0.0);
}

// ---- in use --------------------------------------------------------------------------------

// A child process that opens the file and keeps it open until told to go.
class Holder {
 public:
  explicit Holder(const std::string& path) {
    int toChild[2], ready[2];
    // On failure opened_ stays false, and the test stops at its check of Opened().
    if (pipe(toChild) != 0 || pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child must drop its own copy of the write end; otherwise its read below would never
      // see the pipe close, and Release would wait forever.
      close(toChild[1]);
      close(ready[0]);
      const int fd = open(path.c_str(), O_RDONLY);
      const char ok = fd >= 0 ? 'y' : 'n';
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      char c;
      // A negative result, such as an interrupted call, is tried again. The loop ends when the
      // parent closes its end and read returns 0.
      while (read(toChild[0], &c, 1) < 0) {
      }
      // Leaves without running the exit handlers and output buffers that the child inherited from
      // the test program.
      _exit(0);
    }
    close(toChild[0]);
    // If the child dies before reporting, this lets the read below return 0 and not hang.
    close(ready[1]);
    go_ = toChild[1];
    char ok = 'n';
    // Waits until the child has tried to open the file, so a test never looks too early.
    opened_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
  }
  ~Holder() { Release(); }
  bool Opened() const { return opened_; }
  void Release() {
    // Makes a second call harmless: the destructor calls Release again after a test has already
    // done so.
    if (pid_ <= 0) return;
    close(go_);
    // Once the child has been waited for, its descriptors are closed, so the file is free by the
    // time Release returns.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool opened_ = false;
};

TEST(Files, IsOpenWhileAnotherProcessHoldsTheFile) {
  TempDir dir;
  const std::string path = dir.WriteFile("held.txt", "data").string();
  // Checked before anyone holds the file, so that the later true can only come from the child.
  EXPECT_FALSE(Files::IsOpen(path));
  {
    Holder holder(path);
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

TEST(Files, IsOpenOfMissingFilesAndDirectories) {
  TempDir dir;
  EXPECT_FALSE(Files::IsOpen((dir / "missing.txt").string()));
  // A folder is not reported as in use, although it exists and can be opened.
  EXPECT_FALSE(Files::IsOpen(dir.Path().string()));
  EXPECT_FALSE(Files::IsOpen(""));
  // The running program is mapped by its process, which is what holding it open means here.
  EXPECT_TRUE(Files::IsOpen(Files::SelfPath() + Files::SelfName()));
}

TEST(Files, AFileThatCannotBeOpenedCountsAsInUse) {
  TempDir dir;
  // The folder is opened to everyone so that the unprivileged process can reach the file; then
  // only the file's own mode stands in the way.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const std::string path = dir.WriteFile("secret.txt", "data").string();
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  // Unprivileged, so that the missing read permission counts under root too.
  EXPECT_EQ(testing::RunUnprivileged([&] { return Files::IsOpen(path) ? 1 : 0; }), 1);
}

// ---- shell open ----------------------------------------------------------------------------

// Puts a stand-in desktop opener first on PATH; it records its arguments, one per line, and
// exits with the code found in a file beside it.
class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    const auto bin = dir_.MakeDir("bin");
    // The arguments are written under a temporary name and then moved, so a reader never sees half
    // a file. "$0" is the script's own path, which keeps its files in bin. Without a code file it
    // exits with 0.
    dir_.WriteFile("bin/xdg-open",
                   "#!/bin/sh\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                   "mv \"$0.args.tmp\" \"$0.args\"\n"
                   "exit $(cat \"$0.code\" 2>/dev/null || echo 0)\n");
    chmod((bin / "xdg-open").c_str(), 0755);
    // The old PATH stays behind the new folder because the script itself needs cat and mv.
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    // The installed dialog refers to a vector local to a test, so it must not outlast that test.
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

// Blanks, quotes, a semicolon and a command substitution must all arrive as one unchanged
// argument. Had a shell read the name, the file "pwned" could have appeared.
TEST_F(ShellOpenTest, NamesAreNeverReadByAShell) {
  const auto doc = dir_.WriteFile("a $(touch pwned); b'c\".log", "x").string();
  EXPECT_TRUE(Files::ShellOpen(doc, "", false));
  EXPECT_EQ(OpenerArgs(), doc + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(ShellOpenTest, NameStartingWithADashIsNoOption) {
  const auto cwd = std::filesystem::current_path();
  // The name must be relative to begin with a dash. The working folder belongs to the whole
  // process and is restored before the checks, so a failed one cannot leave it changed.
  std::filesystem::current_path(dir_.Path());
  dir_.WriteFile("--help", "x");
  const bool ok = Files::ShellOpen("--help", "", false);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ok);
  // The "./" in front still names the same file but can no longer be read as an option by the
  // opener.
  EXPECT_EQ(OpenerArgs(), "./--help\n");
}

TEST_F(ShellOpenTest, FailureShowsTheDialogOnlyOnRequest) {
  const auto doc = dir_.WriteFile("report.log", "x").string();
  std::vector<std::string> shown;
  Files::SetErrorDialog([&](const std::string& m) { shown.push_back(m); });

  // The opener's exit code selects the message: 3 means that no application is associated, 2 that
  // the file was not found.
  OpenerExitsWith(3);
  EXPECT_FALSE(Files::ShellOpen(doc, "", false));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Files::ShellOpen(doc, "", true));
  // Exactly one entry after two failures proves that the first call, made without asking for the
  // dialog, stayed silent.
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
  // This folder does not exist, so no opener can be found, not even one installed on the machine.
  // TearDown puts PATH back.
  setenv("PATH", (dir_.Path() / "empty").c_str(), 1);
  std::vector<std::string> shown;
  Files::SetErrorDialog([&](const std::string& m) { shown.push_back(m); });
  EXPECT_FALSE(Files::ShellOpen(dir_.WriteFile("x.log", "x").string(), "", true));
  ASSERT_EQ(shown.size(), 1u);
  // This message names the program that could not be started, unlike those for a failure the
  // opener itself reported.
  EXPECT_EQ(shown[0], "Cannot start xdg-open: The specified file was not found");
}

TEST_F(ShellOpenTest, ProgramGetsItsParametersAsSeparateArguments) {
  const auto out = dir_ / "program.out";
  const auto program = dir_.WriteFile("program.sh",
                                      "#!/bin/sh\n"
                                      "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" +
                                          out.string() + ".tmp\"\nmv \"" + out.string() +
                                          ".tmp\" \"" + out.string() + "\"\n");
  // The execute permission lets the file be started directly, so its parameters go to the script
  // and not to xdg-open.
  chmod(program.c_str(), 0755);
  // Quotes group words and are removed, an empty pair still counts as an argument, and \" gives a
  // literal quote. Other backslashes stay, as in \\server\share. The substitution is plain text,
  // split at its blank into "$(touch" and "pwned)".
  EXPECT_TRUE(Files::ShellOpen(
      program.string(), R"(one "two words" $(touch pwned) say\"hi\" "" \\server\share)", false));
  // The program runs on its own; wait for its output file to appear.
  for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(testing::ReadFileBytes(out),
            R"([one][two words][$(touch][pwned)][say"hi"][][\\server\share])");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
  // The program's working folder is not fixed here, so a stray file is looked for in the test's
  // current folder as well.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
}  // namespace tessaly
