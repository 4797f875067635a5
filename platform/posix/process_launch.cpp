#include "platform/process_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/command_line.h"
#include "platform/posix/spawn.h"

extern char** environ;

namespace tessaly::platform {
namespace {

constexpr int kPipeSize = 1 << 20;

// posix_spawn's attributes and file actions, released whatever happens.
bool IsFile(const std::string& path, const std::string& folder) {
  struct stat st {};
  const std::string full = path[0] == '/' || folder.empty() ? path : folder + "/" + path;
  return stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An unquoted program path with blanks in it, as when a program is given without parameters:
// the whole line when it names a file, else the longest blank-ended part of it that does, with
// only what follows split into arguments. Windows tries the shortest part first, so whoever can
// put a file at a shorter part ("/srv/my" for "/srv/my tools/prog") gets it run instead; the
// longest part is the one the caller meant.
void ExtendUnquotedProgram(const std::string& line, const std::string& folder,
                           std::vector<std::string>& args) {
  if (line[0] == '"' || args.size() < 2 || args[0].find('/') == std::string::npos) return;
  for (size_t end = line.size();;) {
    const std::string candidate = line.substr(0, end);
    if (IsFile(candidate, folder)) {
      std::vector<std::string> rest = end == line.size() ? std::vector<std::string>{""}
                                                         : SplitCommandLine("x" + line.substr(end));
      rest[0] = candidate;
      args = std::move(rest);
      return;
    }
    const size_t blank = end == 0 ? std::string::npos : line.rfind(' ', end - 1);
    if (blank == std::string::npos || blank < args[0].size()) return;
    end = blank;
  }
}

class SpawnSetup {
 public:
  SpawnSetup() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t* Actions() { return &actions_; }

  // The child's own working folder: this process's stays as it is.
  void ChangeFolder(const std::string& folder) {
    posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
  }

  // The spawn error, or 0 with `pid` set.
  // Starts the command line's program; `folder` is where the child runs (empty: ours).
  int Spawn(const std::string& commandLine, const std::string& folder, pid_t& pid) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty() || args[0].empty()) return ENOENT;
    ExtendUnquotedProgram(commandLine, folder, args);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A name with a folder is used as it is (relative to the child's folder); a bare name is
    // looked for in the child's folder first, as Windows finds it there, then on PATH.
    const bool bare = args[0].find('/') == std::string::npos;
    const std::string inFolder = folder.empty() ? std::string() : folder + "/" + args[0];
    if (bare && !inFolder.empty() && IsFile(inFolder, "") && access(inFolder.c_str(), X_OK) == 0) {
      return posix_spawn(&pid, inFolder.c_str(), &actions_, attributes_.Get(), argv.data(),
                         environ);
    }
    return bare ? posix_spawnp(&pid, argv[0], &actions_, attributes_.Get(), argv.data(), environ)
                : posix_spawn(&pid, argv[0], &actions_, attributes_.Get(), argv.data(), environ);
  }

 private:
  const posix::CleanSpawnAttributes attributes_;
  posix_spawn_file_actions_t actions_;
};

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The exit status as a number: the exit code, or 128 + the signal that ended the program.
std::uint32_t ExitCodeOf(int status) {
  if (WIFSIGNALED(status)) return 128 + static_cast<std::uint32_t>(WTERMSIG(status));
  return static_cast<std::uint32_t>(WEXITSTATUS(status));
}

bool WaitFor(pid_t pid, int& status) {
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return true;
    if (errno != EINTR) return false;
  }
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

class PipeOutput : public ConsoleOutput {
 public:
  PipeOutput(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
  ~PipeOutput() override {
    CloseFd(fd_);
    int status = 0;
    pid_t done;
    while ((done = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    // Its output is closed, yet it may still run (a program that closed it early): reap later.
    if (done == 0) posix::ReapLater(pid_);
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return 0;
    }
  }

 private:
  pid_t pid_;
  int fd_;
};

}  // namespace

LaunchResult LaunchProcess(const std::string& commandLine, const std::string& folder,
                           std::uint16_t /*showCommand: no windows to show here*/, bool wait) {
  SpawnSetup setup;
  // A folder that cannot be used leaves the child in this process's folder, as a failed change
  // of the current folder would.
  const std::string childFolder = IsFolder(folder) ? folder : std::string();
  if (!childFolder.empty()) setup.ChangeFolder(childFolder);
  pid_t pid = 0;
  LaunchResult result;
  if (const int rc = setup.Spawn(commandLine, childFolder, pid); rc != 0) {
    result.error = static_cast<std::uint32_t>(rc);
    return result;
  }
  result.processId = static_cast<std::uint32_t>(pid);
  if (!wait) {
    posix::ReapLater(pid);
    return result;
  }
  if (int status = 0; WaitFor(pid, status)) result.exitCode = ExitCodeOf(status);
  return result;
}

ConsoleStart StartConsoleCommand(const std::string& commandLine) {
  ConsoleStart start;
  int out[2], in[2];
  // Close-on-exec: no program that another thread starts meanwhile inherits these ends; the
  // child gets its copies through dup2, which clears the flag.
  if (pipe2(out, O_CLOEXEC) != 0) {
    start.failure = ConsoleFailure::kOutputPipe, start.error = errno;
    return start;
  }
  // A roomy pipe lets a fast writer run on while the reader turns its pieces into lines
  // (best effort: the system may refuse the size).
  fcntl(out[0], F_SETPIPE_SZ, kPipeSize);
  if (pipe2(in, O_CLOEXEC) != 0) {
    start.failure = ConsoleFailure::kInputPipe, start.error = errno;
    CloseFd(out[0]), CloseFd(out[1]);
    return start;
  }
  SpawnSetup setup;
  posix_spawn_file_actions_adddup2(setup.Actions(), in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(setup.Actions(), out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(setup.Actions(), out[1], STDERR_FILENO);
  pid_t pid = 0;
  const int rc = setup.Spawn(commandLine, "", pid);
  // Only the child keeps its ends; the empty input closes at once.
  CloseFd(in[0]), CloseFd(in[1]), CloseFd(out[1]);
  if (rc != 0) {
    CloseFd(out[0]);
    start.failure = ConsoleFailure::kProcess, start.error = rc;
    return start;
  }
  start.output = std::make_unique<PipeOutput>(pid, out[0]);
  return start;
}

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  // The GNU strerror_r returns its text, which need not be in the buffer.
  return strerror_r(code, buffer, sizeof buffer);
}

}  // namespace tessaly::platform
