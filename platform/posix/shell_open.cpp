#include "platform/shell_open.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/command_line.h"
#include "platform/os_error.h"
#include "platform/posix/spawn.h"

extern char** environ;

namespace tessaly::platform {
namespace {

using posix::CleanSpawnAttributes;
using posix::ReapLater;

constexpr const char* kOpener = "xdg-open";

// A file the system can run by itself: an executable regular file holding machine code or a
// script with an interpreter line. Documents with an execute bit (common on foreign file
// systems) are not programs.
bool IsProgram(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(file.c_str(), X_OK) != 0) {
    return false;
  }
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4] = {};
  const ssize_t n = read(fd, head, sizeof head);
  close(fd);
  return (n >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
         (n >= 2 && head[0] == '#' && head[1] == '!');
}

// Starts argv[0] (searched on PATH when `search`) in a session of its own with default signal
// handling; returns the child's id or the spawn error as a negative number.
pid_t Spawn(const std::vector<std::string>& args, bool search) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // A session of its own: the opened program outlives our terminal.
  const CleanSpawnAttributes attributes(POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = search
                     ? posix_spawnp(&pid, argv[0], nullptr, attributes.Get(), argv.data(), environ)
                     : posix_spawn(&pid, argv[0], nullptr, attributes.Get(), argv.data(), environ);
  return rc == 0 ? pid : -rc;
}

std::string OpenerFailure(int status) {
  if (WIFSIGNALED(status)) {
    return std::string(kOpener) + " ended by signal " + std::to_string(WTERMSIG(status));
  }
  switch (WEXITSTATUS(status)) {
    case 2:
      return OsErrorMessage(ENOENT);
    case 3:
      return "No application is associated with the specified file for this operation";
    default:
      return std::string(kOpener) + " failed with exit code " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace

ShellOpenResult ShellOpen(const std::string& file, const std::string& parameters,
                          std::chrono::milliseconds wait) {
  if (file.empty()) return {false, OsErrorMessage(ENOENT)};

  if (IsProgram(file)) {
    std::vector<std::string> args{file};
    for (auto& p : SplitArguments(parameters)) args.push_back(std::move(p));
    // A bare name would be searched on PATH by nobody; make it name the file here.
    if (args[0].find('/') == std::string::npos) args[0] = "./" + args[0];
    const pid_t pid = Spawn(args, false);
    if (pid < 0) return {false, OsErrorMessage(-pid)};
    ReapLater(pid);
    return {true, {}};
  }

  // The opener takes exactly one argument; a file name starting with "-" must not read as an
  // option. Parameters have nowhere to go for a document and are left out.
  const std::string target = file[0] == '-' ? "./" + file : file;
  const pid_t pid = Spawn({kOpener, target}, true);
  if (pid < 0) return {false, "Cannot start " + std::string(kOpener) + ": " + OsErrorMessage(-pid)};

  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
      return {false, OpenerFailure(status)};
    }
    if (done < 0 && errno != EINTR) return {true, {}};  // reaped elsewhere; it did start
    if (std::chrono::steady_clock::now() >= deadline) {
      // Some openers stay until the program they started ends; by now the request is in hand.
      ReapLater(pid);
      return {true, {}};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace tessaly::platform
