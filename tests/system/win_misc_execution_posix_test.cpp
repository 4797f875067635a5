// Process cases only POSIX has: programs ended by a signal, the search through PATH, and
// children that must be reaped rather than left as zombies (Windows has neither signals nor
// zombies; win_misc_execution_test.cpp holds the shared cases).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "library/system/win_misc.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempDir;

const std::string kChild = TESSALY_CONSOLE_CHILD;

// Children of this process that have ended but were never reaped.
int Zombies() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // After the command name in parentheses: state, then the parent's id.
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && state == 'Z' && parent == getpid()) ++count;
  }
  return count;
}

bool NoZombiesSoon() {
  for (int i = 0; i < 500; ++i) {
    if (Zombies() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The tasks (processes and threads) of a user: what a process limit (RLIMIT_NPROC) counts.
int TasksOfUser(uid_t uid) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::ifstream in(entry.path() / "status");
    std::string line;
    bool theirs = false;
    int threads = 0;
    while (std::getline(in, line)) {
      if (line.rfind("Uid:", 0) == 0) theirs = std::stoul(line.substr(4)) == uid;  // the real one
      if (line.rfind("Threads:", 0) == 0) threads = std::stoi(line.substr(8));
    }
    if (theirs) count += threads;
  }
  return count;
}

TEST(WinMiscExecutionPosix, KilledProgramGives128PlusTheSignal) {
  for (int signal : {SIGKILL, SIGTERM, SIGINT}) {
    uint32_t code = 0;
    EXPECT_TRUE(WinMisc::Execute(kChild, code, "", "signal " + std::to_string(signal), true, 1));
    EXPECT_EQ(code, 128u + static_cast<uint32_t>(signal));
  }
}

TEST(WinMiscExecutionPosix, BareNamesAreFoundThroughPath) {
  TempDir dir;
  fs::copy_file(kChild, dir / "tessaly-child-on-path");
  ScopedEnvironment path("PATH", dir.Path().string() + ":/usr/bin:/bin");
  uint32_t code = 0;
  EXPECT_TRUE(WinMisc::Execute("tessaly-child-on-path", code, "", "exit 5", true, 1));
  EXPECT_EQ(code, 5u);
  std::vector<std::string> lines;
  WinMisc::ExecConsolePipe("tessaly-child-on-path lines found", lines);
  EXPECT_EQ(lines, std::vector<std::string>{"found"});
  // A name not on PATH is not taken from the current folder either.
  const auto before = fs::current_path();
  fs::current_path(dir.Path());
  ScopedEnvironment emptyPath("PATH", "/nonexistent");
  const bool started = WinMisc::Execute("tessaly-child-on-path", code, "", "exit 5", true, 1);
  fs::current_path(before);
  EXPECT_FALSE(started);
  EXPECT_EQ(code, 2u);
}

TEST(WinMiscExecutionPosix, UnquotedProgramPathWithBlanksIsFoundAsOnWindows) {
  TempDir dir;
  fs::create_directories(dir / "My Tools");
  const auto program = dir / "My Tools" / "the child";
  fs::copy_file(kChild, program);
  uint32_t code = 99;
  // Without parameters the path goes unquoted into the command line.
  ASSERT_TRUE(WinMisc::Execute(program.string(), code, dir.Path().string(), "", true, 1));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(testing::ReadFileBytes(dir / "args.txt"), "");
  // A relative path is the child's folder's.
  fs::remove(dir / "args.txt");
  ASSERT_TRUE(WinMisc::Execute("./My Tools/the child", code, dir.Path().string(), "", true, 1));
  EXPECT_TRUE(fs::exists(dir / "args.txt"));
  // Text after the file's name stays arguments.
  std::vector<std::string> lines;
  WinMisc::ExecConsolePipe(program.string() + " lines \"a b\" c", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a b", "c"}));
}

// Files at shorter blank-ended parts of an unquoted path are never run in its place: the whole
// path first, then the longest part that names a file.
TEST(WinMiscExecutionPosix, UnquotedPathRunsTheLongestPartThatNamesAFile) {
  TempDir dir;
  const auto script = [&](std::string_view name, int exitCode) {
    const auto path = dir.WriteFile(
        name, "#!/bin/sh\necho \"${0##*/}\" \"$@\"\nexit " + std::to_string(exitCode) + "\n");
    fs::permissions(path, fs::perms::owner_all);
  };
  script("My Tools/the child", 0);
  script("My", 11);            // a decoy at the first blank
  script("My Tools/the", 12);  // and one inside the program's own folder
  const std::string base = (dir / "My Tools").string();
  const struct Case {
    std::string line;
    std::vector<std::string> lines;
    uint32_t exitCode;
  } cases[] = {
      {base + "/the child", {"the child"}, 0},
      {base + "/the child a b", {"the child a b"}, 0},
      {"\"" + base + "/the child\" a", {"the child a"}, 0},
      // No whole path: the longest part that names a file, never the shortest.
      {base + "/the kid", {"the kid"}, 12},
      {base + "/gone", {"My Tools/gone"}, 11},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    WinMisc::ExecConsolePipe(c.line, lines);
    EXPECT_EQ(lines, c.lines) << c.line;
    // Execute without parameters passes the line as it is.
    uint32_t code = 99;
    EXPECT_TRUE(WinMisc::Execute(c.line, code, "", "", true, 1)) << c.line;
    EXPECT_EQ(code, c.exitCode) << c.line;
  }
}

// Under a process limit a start that finds no task left fails as a result: ExecuteP gives 0 and
// the error, ExecConsolePipe shows why, nothing raises or ends the program. Run with one and with
// two tasks to spare, so that a child takes the last one in either case, and as the unprivileged
// user (root has no limit).
TEST(WinMiscExecutionPosix, AProcessLimitFailsStartsWithoutRaising) {
  // The step runs as the unprivileged user, who may not reach the build's own copy of the child
  // (a checkout in a folder of root's): it starts a copy in a folder that user can enter.
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string child = (dir / "console_child").string();
  fs::copy_file(kChild, child);
  fs::permissions(child, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  if (testing::RunUnprivileged([&] { return access(child.c_str(), X_OK) == 0 ? 0 : 1; }) != 0)
    GTEST_SKIP() << "the unprivileged user cannot reach " << child
                 << " (the temp folder lies in a folder closed to that user)";
  for (const int spare : {3, 4}) {
    const int rc = testing::RunUnprivileged([spare, &child] {
      WinMisc::SetMessageBox([](const std::string&) {});
      const auto limit = static_cast<rlim_t>(TasksOfUser(getuid()) + spare);
      const rlimit tasks{limit, limit};
      if (setrlimit(RLIMIT_NPROC, &tasks) != 0) return 3;
      std::vector<uint32_t> pids;
      bool refused = false;
      int outcome = 0;
      try {
        for (int i = 0; i < 10; ++i) {
          uint32_t code = 0;
          const uint32_t pid = WinMisc::ExecuteP(child, code, "", "sleep 5000", 1);
          if (pid != 0) pids.push_back(pid);
          refused = refused || (pid == 0 && code == EAGAIN);
          std::vector<std::string> lines;
          WinMisc::ExecConsolePipe("\"" + child + "\" detach 2000", lines);
        }
      } catch (...) {
        outcome = 1;
      }
      for (const uint32_t pid : pids) WinMisc::KillProcess(pid);
      return outcome != 0 ? outcome : refused ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << spare << " to spare (1: raised, 2: limit never reached, -1: aborted)";
  }
}

TEST(WinMiscExecutionPosix, ChildrenAreReapedWhenTheyEnd) {
  TempDir dir;
  uint32_t code = 0;
  const uint32_t pid = WinMisc::ExecuteP(kChild, code, "", "exit 0", 1);
  ASSERT_NE(pid, 0u);
  ASSERT_TRUE(WinMisc::Execute(kChild, code, "", "exit 0", false, 1));
  std::vector<std::string> lines;
  WinMisc::ExecConsolePipe("\"" + kChild + "\" lines x", lines);
  // A command that closes its output and runs on is not waited for, yet reaped later.
  const auto marker = dir / "after";
  WinMisc::ExecConsolePipe(
      "/bin/sh -c \"exec >&- 2>&-; sleep 0.3; touch '" + marker.string() + "'\"", lines);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(NoZombiesSoon());
  for (int i = 0; i < 500 && !fs::exists(marker); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_TRUE(NoZombiesSoon());

  // Many at once, ending at different moments while more are started: each is reaped (its
  // /proc entry goes; a zombie keeps it).
  std::vector<uint32_t> pids;
  for (int i = 0; i < 60; ++i) {
    pids.push_back(WinMisc::ExecuteP(kChild, code, "", "sleep " + std::to_string(i * 5), 1));
    ASSERT_NE(pids.back(), 0u);
  }
  const auto anyLeft = [&] {
    return std::any_of(pids.begin(), pids.end(),
                       [](uint32_t p) { return fs::exists("/proc/" + std::to_string(p)); });
  };
  for (int i = 0; i < 500 && anyLeft(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(anyLeft());
}

}  // namespace
}  // namespace tessaly
