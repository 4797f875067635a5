#include "platform/path_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::TempDir;

// Another thread stands for another process: a lock is held per open lock file on POSIX and per
// thread on Windows.
bool TakenElsewhere(const fs::path& path) {
  return std::async(std::launch::async,
                    [&] {
                      const PathLock other(path, 0ms);
                      return !other.Held() && other.TimedOut();
                    })
      .get();
}

// The lock is the name's: the holder may remove the file, replace it or put one where there was
// none, and a newcomer still waits for the holder instead of locking the new file.
TEST(PathLockTest, StandsForTheNameWhateverFileIsThere) {
  TempDir dir;
  const fs::path log = dir / "app.log";
  {
    const PathLock lock(log, 0ms);  // nothing at the path yet
    ASSERT_TRUE(lock.Held());
    EXPECT_TRUE(TakenElsewhere(log));
    dir.WriteFile("app.log", "first\r\n");
    EXPECT_TRUE(TakenElsewhere(log));
    fs::rename(dir.WriteFile("fresh", ""), log);
    EXPECT_TRUE(TakenElsewhere(log));
    fs::remove(log);
    EXPECT_TRUE(TakenElsewhere(log));
    EXPECT_FALSE(TakenElsewhere(dir / "other.log"));
  }
  EXPECT_FALSE(TakenElsewhere(log));

  // What stands for the lock is left behind, empty, and serves the next holder as well.
  const auto lockFile = PathLock::LockFileOf(log);
  EXPECT_EQ(lockFile.has_value(), testing::ThisSystem() == testing::System::kPosix);
  if (lockFile) {
    EXPECT_EQ(ReadFileBytes(*lockFile), "");
  }
  const PathLock again(log, 0ms);
  EXPECT_TRUE(again.Held());
}

TEST(PathLockTest, AFolderThatIsNotThereGivesNoLockAndNoWait) {
  TempDir dir;
  const PathLock lock(dir / "missing" / "app.log", 5000ms);
  // Windows needs no file for it.
  const bool held = testing::ThisSystem() == testing::System::kWindows;
  EXPECT_EQ(lock.Held(), held);
  EXPECT_FALSE(lock.TimedOut());
}

}  // namespace
}  // namespace tessaly::platform
