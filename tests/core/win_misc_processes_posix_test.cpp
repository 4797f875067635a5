// POSIX only: the local zone is chosen through TZ, and permissions are those of user identities.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "library/core/win_misc.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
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

}  // namespace
}  // namespace tessaly
