// Pipes in the viewer folder: POSIX file systems hold FIFOs as names in a folder; Windows keeps
// its named pipes apart from folders, so nothing there can put one at the log path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "tests/app/cli_fixture.h"

namespace tessaly::app {
namespace {

using ::testing::HasSubstr;

// Runs the program in a child process, so that a run that hangs is stopped by the watchdog and
// reported instead of keeping the test waiting for ever.
CliResult RunProgramWithWatchdog(const std::vector<std::string>& args) {
  TempDir capture;
  const auto outFile = capture / "out";
  const pid_t pid = fork();
  if (pid == 0) {
    std::ostringstream out, err;
    const int code = RunCli("tessaly-debugger-cli", args, out, err);
    const std::string text = out.str();
    FILE* f = fopen(outFile.c_str(), "wb");
    if (f == nullptr || fwrite(text.data(), 1, text.size(), f) != text.size()) _exit(120);
    fclose(f);
    _exit(code);
  }
  constexpr auto kWatchdog = std::chrono::seconds(60);
  const auto giveUp = std::chrono::steady_clock::now() + kWatchdog;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program did not finish";
      return {-1, "", ""};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status)) return {-1, "", ""};
  return {WEXITSTATUS(status), tessaly::testing::ReadFileBytes(outFile), ""};
}

// A pipe at the log or at the Notes scratch file is refused at once: the start-up check fails
// with its ERROR line and the program ends blocked instead of waiting on the pipe.
TEST_F(CliDemoTest, PipeAtAWorkingFileFailsItsCheck) {
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"TessalyDebug.log", "Unable to write to log file : "},
      {"Notes/TestNote.txt", "ERROR : The specified file is not a regular file\n"},
  };
  for (const auto& c : cases) {
    const auto pipe = dir_ / "viewer" / c.file;
    std::filesystem::create_directories(pipe.parent_path());
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    const auto r = RunProgramWithWatchdog(Args());
    EXPECT_EQ(r.code, kExitBlocked) << c.file;
    EXPECT_THAT(r.out, HasSubstr(c.error)) << c.file;
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("READY TO RUN"))) << c.file;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << c.file;
    std::filesystem::remove(pipe);
  }
}

}  // namespace
}  // namespace tessaly::app

namespace tessaly::app {
namespace {

// A full disk as a normal user can have one: a file size limit in a child (EFBIG as ENOSPC)
// that the start-up files fit under and the run's report does not. Standard error comes back
// through a pipe, which the limit does not bind.
TEST_F(CliDemoTest, ReportTheLogCannotTakeEndsWithAStatusOfItsOwn) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeEnds[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{400, 400};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream out, err;
    const int code = RunCli("tessaly-debugger-cli", Args(), out, err);
    const std::string text = err.str();
    if (write(pipeEnds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      _exit(120);
    _exit(code);
  }
  close(pipeEnds[1]);
  std::string err;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), kExitReportNotSaved) << err;
  EXPECT_EQ(err, "tessaly-debugger-cli: the report could not be saved in " +
                     (dir_ / "viewer" / "TessalyDebug.log").string() +
                     ": I/O error 27: File too large\n");
}

}  // namespace
}  // namespace tessaly::app

namespace tessaly::app {
namespace {

// What POSIX file systems can put at --game-dir or its database besides folders and files: the
// usage error says what is there instead of reading it as a folder without the game.
TEST_F(CliDemoTest, GameFolderThatIsAPipeOrALinkLoopIsBadUsage) {
  const auto pipe = dir_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  std::filesystem::create_symlink(dir_ / "loop", dir_ / "loop");
  std::filesystem::create_directories(dir_ / "game" / "database");
  ASSERT_EQ(mkfifo((dir_ / "game" / "database" / "database.arz").c_str(), 0666), 0);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {pipe, " is not a folder\n"},
      {dir_ / "loop", " is not a folder (Too many levels of symbolic links)\n"},
      {dir_ / "game", " has database/database.arz, but it is not a regular file\n"},
  };
  for (const auto& [gameDir, problem] : cases) {
    const auto r = RunProgram(Args({"--details", "--game-dir", gameDir.string()}));
    EXPECT_EQ(r.code, kExitUsage) << gameDir;
    EXPECT_THAT(r.err, HasSubstr("the game's folder " + gameDir.string() + problem)) << gameDir;
  }
}

}  // namespace
}  // namespace tessaly::app
