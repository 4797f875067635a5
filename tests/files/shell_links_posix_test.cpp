// Shortcuts, owners and streams where Windows has none of its own: desktop launchers, owners by
// uid and the host name, user extended attributes for alternate data streams.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "library/files/files.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

TEST(ShellLinksPosix, ALauncherRunsTheProgramWithItsArgumentsInItsFolder) {
  const TempDir dir;
  const std::string links = dir.MakeDir("links").string() + "/";
  const std::string program = "/opt/my tools/100%/viewer";
  // The arguments bring out both layers of escaping. The backslash in a\b is doubled for the
  // quoted argument and again for the file's string value, giving four; $HOME gets one backslash,
  // which then becomes two. In Exec the percent sign is doubled, since a single one starts a field
  // code, but Path and Icon keep it single.
  Files::CreateShortCut(links, program, "Viewer", R"(--open "my file.txt" $HOME a\b "")");
  const std::string launcher = links + "Viewer.desktop";
  struct stat st {};
  ASSERT_EQ(stat(launcher.c_str(), &st), 0);
  // The mask drops the file type and leaves the permission bits; the launcher must be executable.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(ReadFileBytes(launcher),
            "[Desktop Entry]\nType=Application\nName=Viewer\n"
            "Exec=\"/opt/my tools/100%%/viewer\" --open \"my file.txt\" \"\\\\$HOME\" "
            "\"a\\\\\\\\b\" \"\"\n"
            "Path=/opt/my tools/100%/\nIcon=/opt/my tools/100%/viewer\n");
  // Needs desktop-file-validate on the machine. Its error stream is merged into the output so that
  // complaints appear in the failure text.
  FILE* check = popen(("desktop-file-validate '" + launcher + "' 2>&1").c_str(), "r");
  char out[512] = {};
  const size_t n = fread(out, 1, sizeof out - 1, check);
  EXPECT_EQ(pclose(check), 0) << std::string(out, n);
  // The tool can succeed and still print warnings, so silence is checked as well as the exit
  // status.
  EXPECT_EQ(std::string(out, n), "");
  // Reading back has to undo the quoting and the doubled percent sign to arrive at the plain path.
  EXPECT_EQ(Files::ShortCutTarget(links + "Viewer"), program);
}

TEST(ShellLinksPosix, ALauncherThatWouldGainALineIsNotWritten) {
  const TempDir dir;
  const std::string links = dir.MakeDir("links").string() + "/";
  // Written as it is, the line break would make Terminal=true an entry of its own. The call
  // returns without an exception, so the missing file is the sign of refusal.
  Files::CreateShortCut(links, "/opt/viewer", "Viewer", "--x\nTerminal=true");
  Files::CreateShortCut(links, "/opt/viewer\n", "Other", "");
  EXPECT_FALSE(std::filesystem::exists(links + "Viewer.desktop"));
  EXPECT_FALSE(std::filesystem::exists(links + "Other.desktop"));
}

// Both kinds under one name: a shell link from Windows names the target before the launcher, as
// long as it holds one.
TEST(ShellLinksPosix, AShellLinkComesBeforeALauncherOfTheSameName) {
  const TempDir dir;
  const std::string links = dir.MakeDir("links").string() + "/";
  const std::string fromWindows =
      ReadFileBytes(std::string(TESSALY_TEST_DATA_DIR) + "/link_notepad.lnk");
  struct Case {
    const char* name;
    std::string link;  // the bytes of <name>.lnk beside the launcher
    std::string target;
  } cases[] = {
      {"Both", fromWindows, "C:\\windows\\notepad.exe"},
      {"Damaged", std::string(200, '\x4C'), "/opt/viewer"},
      {"Empty", "", "/opt/viewer"},
  };
  for (const auto& c : cases) {
    // The launcher exists in every case, so when the .lnk file yields no target there is still an
    // answer to fall back on.
    Files::CreateShortCut(links, "/opt/viewer", c.name, "");
    dir.WriteFile(std::string("links/") + c.name + ".lnk", c.link);
    EXPECT_EQ(Files::ShortCutTarget(links + c.name), c.target) << c.name;
  }
}

// A shell link or launcher that is a pipe, a device or a huge file is passed over unread, as a
// missing one (the alarm ends the test program should a pipe be waited on again).
TEST(ShellLinksPosix, PipesDevicesAndHugeFilesAreNeitherWaitedOnNorRead) {
  alarm(60);
  const std::string launcher = "[Desktop Entry]\nType=Application\nExec=/opt/viewer\n";
  const struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
  } cases[] = {
      {"pipe", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
      {"link to /dev/zero",
       [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"huge",
       [&](const auto& path) {
         // The stream is a temporary that closes at the end of this statement, so the text is on
         // disk before the file is resized.
         std::ofstream(path) << launcher;
         // The file still begins with a valid launcher, so under .desktop an empty result shows
         // that its 17 MiB kept it from being read.
         std::filesystem::resize_file(path, 17 << 20);
       }},
  };
  for (const auto& c : cases) {
    for (const char* extension : {".lnk", ".desktop"}) {
      // A new folder for each extension leaves the planted file alone, with no second shortcut
      // that could supply a target.
      const TempDir dir;
      c.plant(dir / (std::string("Viewer") + extension));
      EXPECT_EQ(Files::ShortCutTarget((dir / "Viewer").string()), "") << c.name << extension;
    }
  }
  // Cancels the pending alarm, which would otherwise end the program during a later test.
  alarm(0);
}

std::string HostName() {
  // The last byte is kept out of the call and stays zero, so the name is terminated even if it
  // gets cut.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

TEST(FileOwnerPosix, TheComputerAndTheAccount) {
  const TempDir dir;
  const std::string file = dir.WriteFile("owned.txt", "x").string();
  // A file made by this process belongs to its effective user, so that account is looked up and
  // not the real one.
  EXPECT_EQ(Files::Owner(file), HostName() + "\\" + getpwuid(geteuid())->pw_name);
  EXPECT_EQ(Files::Owner("/"), HostName() + "\\root");
}

TEST(FileOwnerPosix, AnAccountWithoutANameIsItsNumber) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file an owner without a name needs root";
  const TempDir dir;
  const std::string file = dir.WriteFile("owned.txt", "x").string();
  constexpr uid_t kNameless = 54321;
  // Stops the test on a machine where this number does have an account, as the owner would then be
  // shown by name.
  ASSERT_EQ(getpwuid(kNameless), nullptr);
  // A group of -1 leaves the group unchanged.
  ASSERT_EQ(chown(file.c_str(), kNameless, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(Files::Owner(file), HostName() + "\\54321");
}

TEST(StreamNamesPosix, UserAttributesAreListedWithTheirSizes) {
  const TempDir dir;
  const std::string file = dir.WriteFile("download.zip", "PK").string();
  // The list starts with an old entry to show that a call replaces its content and does not
  // append.
  std::vector<Files::StreamEntry> list{{"stale", 1}};
  Files::ADSFileNames(file, list);
  EXPECT_TRUE(list.empty());

  const std::string origin = "https://example.org/download.zip";
  ASSERT_EQ(setxattr(file.c_str(), "user.xdg.origin.url", origin.data(), origin.size(), 0), 0);
  ASSERT_EQ(setxattr(file.c_str(), "user.empty", "", 0, 0), 0);
  Files::ADSFileNames(file, list);
  // The order in which the system lists attributes is not fixed, so any order passes. The "user."
  // prefix is dropped and the rest follows the file's path after a colon.
  EXPECT_THAT(list, ::testing::UnorderedElementsAre(
                        Files::StreamEntry{file + ":xdg.origin.url", uint32_t(origin.size())},
                        Files::StreamEntry{file + ":empty", 0}));

  // The list still holds two entries here, so a missing file must clear it too.
  Files::ADSFileNames(dir.Path().string() + "/missing", list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace tessaly
