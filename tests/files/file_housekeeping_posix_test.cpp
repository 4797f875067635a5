// Housekeeping cases that need POSIX: symbolic links (Windows grants them to administrators
// only), FIFOs, another process made with fork, and permission bits that only an unprivileged
// user feels. file_housekeeping_test.cpp has the cases of both systems.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/files/files.h"
#include "tests/support/posix/file_holder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(Shred, ALinkToAFileWithOneNameShredsThatFileAndGoesWithIt) {
  TempDir dir;
  const auto target = dir.WriteFile("data/secret.txt", "secret");
  fs::create_symlink(target, dir / "link");
  EXPECT_TRUE(Files::Shred((dir / "link").string()));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::is_symlink(dir / "link"));
}

TEST(Shred, ALinkToDataWithOtherNamesChangesNothing) {
  TempDir dir;
  const auto target = dir.WriteFile("secret.txt", "shared");
  fs::create_hard_link(target, dir / "second.txt");
  fs::create_symlink(target, dir / "link");
  fs::permissions(target, fs::perms::owner_read);  // not even the attribute may change
  EXPECT_FALSE(Files::Shred((dir / "link").string()));
  EXPECT_EQ(testing::ReadFileBytes(target), "shared");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read);

  fs::create_symlink(dir / "missing", dir / "dangling");
  EXPECT_FALSE(Files::Shred((dir / "dangling").string()));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
}

// A symbolic link is purged as a link, forced or not: what it leads to (here a read-only file
// outside the purged folder) keeps its content and its permissions.
TEST(Purge, ALinkGoesAsALinkAndWhatItLeadsToIsNotTouched) {
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "forced" : "not forced");
    TempDir dir;
    const auto target = dir.WriteFile("outside/kept.txt", "kept");
    fs::permissions(target, fs::perms::owner_read);
    dir.MakeDir("purged");
    fs::create_symlink(target, dir / "purged/link.txt");
    std::vector<std::string> list;
    EXPECT_EQ(Files::Purge({(dir / "purged/*").string()}, 0, force, false, &list), 1);
    EXPECT_EQ(list, std::vector<std::string>{(dir / "purged/link.txt").string()});
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "purged/link.txt")));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read);
    EXPECT_EQ(testing::ReadFileBytes(target), "kept");
  }
}

TEST(Shred, RefusesPipesAndFilesAnotherProcessHolds) {
  TempDir dir;
  const auto fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Files::Shred(fifo.string()));  // returns at once: no reader is waited for
  EXPECT_TRUE(fs::is_fifo(fifo));

  const auto held = dir.WriteFile("held.txt", "in use");
  testing::FileHolder holder(held.string());
  ASSERT_TRUE(holder.Opened());
  EXPECT_FALSE(Files::Shred(held.string()));
  EXPECT_EQ(testing::ReadFileBytes(held), "in use");
}

// When the name cannot be removed the overwrite has already happened: the whole length is
// zeros, 65534 bytes and then the one left over, and the size is unchanged.
TEST(Shred, ZerosCoverTheWholeLengthEvenWhenTheDeletionFails) {
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  const auto folder = dir.MakeDir("locked");
  const auto path = dir.WriteFile("locked/secret.bin", std::string(65535, 'S'));
  fs::permissions(path, fs::perms::all);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  EXPECT_EQ(testing::RunUnprivileged([&] { return Files::Shred(path.string()) ? 1 : 0; }), 0);
  fs::permissions(folder, fs::perms::all);
  EXPECT_EQ(testing::ReadFileBytes(path), std::string(65535, '\0'));
}

TEST(Find, NeverFollowsLinksToFoldersAndPassesOverUnreadableOnes) {
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  dir.WriteFile("start/b-open/deep/target.txt", "");
  fs::create_directory_symlink(dir / "start", dir / "start/a-loop");
  fs::create_directory_symlink(dir / "elsewhere", dir / "start/a-away");
  dir.WriteFile("elsewhere/away.txt", "");
  const auto locked = dir.MakeDir("start/a-locked");
  dir.WriteFile("start/a-locked/target.txt", "");
  fs::permissions(dir / "start", fs::perms::all);
  fs::permissions(dir / "start/b-open", fs::perms::all);
  fs::permissions(dir / "start/b-open/deep", fs::perms::all);
  fs::permissions(locked, fs::perms::none);

  const std::string start = (dir / "start").string();
  const std::string found = start + "/b-open/deep/target.txt";
  // Unprivileged, so that the locked folder is unreadable under root too.
  EXPECT_EQ(testing::RunUnprivileged([&] {
              return Files::Find("target.txt", start) == found &&
                     Files::Find("missing.txt", start).empty() &&
                     Files::Find("away.txt", start).empty();
            }),
            1);
  fs::permissions(locked, fs::perms::all);
}

// A folder that may be entered but not listed still answers for a name asked outright; one that
// may be listed but not entered answers for none.
TEST(Find, FoldersThatCanOnlyBeEnteredOrOnlyListed) {
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  dir.WriteFile("start/a-enter-only/entered.txt", "");
  dir.WriteFile("start/a-enter-only/sub/deeper.txt", "");
  dir.WriteFile("start/b-list-only/listed.txt", "");
  dir.WriteFile("start/b-list-only/sub/under.txt", "");
  dir.WriteFile("start/c-open/found.txt", "");
  fs::create_symlink(dir / "nowhere", dir / "start/c-open/dangling.lnk");
  for (const char* folder : {"start", "start/c-open"})
    fs::permissions(dir / folder, fs::perms::all);
  fs::permissions(dir / "start/a-enter-only",
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(dir / "start/b-list-only",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const std::string start = (dir / "start").string() + "/";
  const struct {
    const char* name;
    std::string found;
  } cases[] = {
      {"entered.txt", start + "a-enter-only/entered.txt"},
      {"enter*.txt", ""},  // no listing to match against
      {"deeper.txt", ""},  // nor subfolders to go into
      {"listed.txt", ""},
      {"list*.txt", ""},
      {"under.txt", ""},
      {"fo?nd.txt", start + "c-open/found.txt"},
      {"dangling.lnk", start + "c-open/dangling.lnk"},  // a link is an entry wherever it leads
      {"dang*", start + "c-open/dangling.lnk"},
  };
  for (const auto& c : cases) {
    // Unprivileged, so that the permissions hold under root too.
    EXPECT_EQ(testing::RunUnprivileged([&] { return Files::Find(c.name, start) == c.found; }), 1)
        << c.name;
  }
  fs::permissions(dir / "start/a-enter-only", fs::perms::all);
  fs::permissions(dir / "start/b-list-only", fs::perms::all);
}

TEST(Find, ATreeDeeperThanTheOpenFilesAllowedIsSearchedToItsBottom) {
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  std::string below = "start";
  for (int level = 0; level < 60; ++level) below += "/d";
  dir.WriteFile(below + "/bottom.txt", "");
  for (fs::path p = dir / below; p != dir.Path(); p = p.parent_path())
    fs::permissions(p, fs::perms::all);
  const std::string start = (dir / "start").string();
  EXPECT_EQ(testing::RunUnprivileged([&] {
              // Room for a few folders held open at a time, far fewer than the tree's levels.
              const rlimit few{24, 24};
              if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 2;
              const std::string found = Files::Find("bottom.txt", start);
              return found == (dir / below / "bottom.txt").string() ? 1 : 0;
            }),
            1);
}

}  // namespace
}  // namespace tessaly
