// POSIX only: the local zone is chosen through TZ, and permissions are those of user identities.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "library/system/win_misc.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly {
namespace {

TEST(ProcessTimes, CreationTimeIsInTheLocalZone) {
  const uint32_t self = static_cast<uint32_t>(getpid());
  TDateTime utc = 0, ahead = 0;
  {
    testing::ScopedEnvironment zone("TZ", "UTC0");
    utc = WinMisc::ProcessCreationTime(self);
  }
  {
    testing::ScopedEnvironment zone("TZ", "<+0530>-5:30");
    ahead = WinMisc::ProcessCreationTime(self);
  }
  ASSERT_GT(utc, 1);
  EXPECT_NEAR(ahead - utc, 5.5 / 24, 1e-6);
}

uid_t OwnerOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Uid:", 0) == 0) return static_cast<uid_t>(std::stoul(line.substr(4)));
  return static_cast<uid_t>(-1);
}

// Another user's process cannot be killed. As root the attempt is made as the unprivileged user
// against a program of ours; as a normal user against init, which is root's.
TEST(ProcessKill, AnotherUsersProcessIsRefused) {
  std::unique_ptr<testing::ChildProcess> child;
  pid_t target = 1;
  if (geteuid() == 0) {
    child = std::make_unique<testing::ChildProcess>("/bin/sleep", std::vector<std::string>{"30"});
    target = static_cast<pid_t>(child->Pid());
  } else {
    ASSERT_NE(OwnerOf(1), geteuid()) << "no process of another user to try";
  }
  EXPECT_EQ(testing::RunUnprivileged(
                [target] { return WinMisc::KillProcess(static_cast<uint32_t>(target)) ? 1 : 0; }),
            0);
  if (child) {
    WinMisc::TEntryList list;
    WinMisc::ProcessList(list);
    EXPECT_NE(std::find_if(list.begin(), list.end(),
                           [&](const auto& e) { return e.Object == child->Pid(); }),
              list.end());
  }
}

// A normal user cannot read the executable link of another account's process, nor of one that is
// not dumpable; its long name still counts whole, not cut to the system's 15-byte short name. As
// root the check runs as the unprivileged user against our process; otherwise the helper's own
// refusal to be inspected makes the point.
TEST(ProcessNames, LongNamesCountWholeWhereTheExecutableCannotBeRead) {
  testing::TempDir dir;
  const std::string name = "LongProgramName2026_" + std::to_string(getpid());
  std::filesystem::copy_file(TESSALY_HIDDEN_EXE_HELPER, dir / name);
  testing::ChildProcess child(dir / name, {"30"});
  const uint32_t pid = child.Pid();
  const int rc = testing::RunUnprivileged([&] {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char target[4096];
    // Until the helper has started and hidden itself, the link still reads.
    for (int i = 0; i < 500 && readlink(link.c_str(), target, sizeof target) >= 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (readlink(link.c_str(), target, sizeof target) >= 0) return 8;
    WinMisc::TEntryList all;
    WinMisc::ProcessList(all);
    const bool listed =
        std::find(all.begin(), all.end(), WinMisc::TListEntry{name, pid}) != all.end();
    const bool whole = WinMisc::AppRunning(name) && WinMisc::AppRunning("/elsewhere/" + name);
    const bool cut = WinMisc::AppRunning(name.substr(0, 15));
    return (listed ? 0 : 1) | (whole ? 0 : 2) | (cut ? 4 : 0);
  });
  EXPECT_EQ(rc, 0)
      << "1: not listed by its name, 2: its name not found, 4: found by the cut name, 8: "
         "its link stayed readable";
}

}  // namespace
}  // namespace tessaly
