#include "platform/path_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace tessaly::platform {
namespace {

constexpr std::chrono::milliseconds kPollInterval{1};

}  // namespace

std::optional<std::filesystem::path> PathLock::LockFileOf(const std::filesystem::path& path) {
  return std::filesystem::path(path.native() + ".lock");
}

// flock, not fcntl locks: those belong to the process and go away when any descriptor of the
// file is closed. Read-only, so that accounts that may not write the lock file can still lock
// it, and no open of it can ever change its content.
PathLock::PathLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  const auto lockFile = *LockFileOf(path);
  // O_NOFOLLOW also stops O_CREAT from making the file a dangling link leads to; O_NONBLOCK
  // keeps a pipe planted under the name from holding the open up.
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(lockFile.c_str(), kFlags | O_CREAT, 0644);
  // In a sticky folder open to all (fs.protected_regular), O_CREAT is refused on another
  // account's file even where it exists already; a plain open still takes it.
  if (fd < 0 && errno == EACCES) fd = open(lockFile.c_str(), kFlags);
  if (fd < 0) return;
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    return;
  }
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      handle_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      timed_out_ = true;
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  close(fd);
}

PathLock::~PathLock() {
  // Closing the descriptor releases the lock.
  if (handle_ != kNone) close(static_cast<int>(handle_));
}

}  // namespace tessaly::platform
