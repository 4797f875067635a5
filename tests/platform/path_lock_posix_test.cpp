// The lock file beside a locked path, a POSIX matter (Windows needs none): whatever is planted
// under its name is refused and never followed, written or waited on.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/path_lock.h"
#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::TempDir;

TEST(PathLockPosixTest, WhatIsNoFileUnderTheLockFilesNameIsRefused) {
  alarm(60);  // a pipe that held the open up would hang here for ever
  struct Case {
    const char* name;
    std::function<void(const fs::path& lockFile, const fs::path& other)> plant;
  } cases[] = {
      {"a link to another account's file",
       [](const fs::path& lockFile, const fs::path& other) {
         fs::create_symlink(other / "secret", lockFile);
       }},
      {"a link to a file that is not there",
       [](const fs::path& lockFile, const fs::path& other) {
         fs::create_symlink(other / "missing", lockFile);
       }},
      {"a pipe", [](const fs::path& lockFile,
                    const fs::path&) { ASSERT_EQ(mkfifo(lockFile.c_str(), 0666), 0); }},
      {"a folder",
       [](const fs::path& lockFile, const fs::path&) { fs::create_directory(lockFile); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TempDir other;
    other.WriteFile("secret", "another account's file\n");
    const fs::path log = dir / "app.log";
    c.plant(*PathLock::LockFileOf(log), other.Path());
    const PathLock lock(log, 5000ms);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.TimedOut());
    EXPECT_EQ(ReadFileBytes(other / "secret"), "another account's file\n");
    EXPECT_FALSE(fs::exists(other / "missing"));
  }
  alarm(0);
}

}  // namespace
}  // namespace tessaly::platform
