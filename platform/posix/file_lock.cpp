#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace tessaly::platform {
namespace {

constexpr std::chrono::milliseconds kPollInterval{2};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// flock, not fcntl locks: those belong to the process and go away when any descriptor of the
// file is closed, which every append does.
FileLock::FileLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    struct stat named {};
    // A symbolic link is nothing to lock: the file it leads to is not this log's to hold.
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat opened {};
    bool locked = false;
    while (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        locked = true;
        break;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(kPollInterval);
    }
    if (!locked) {
      close(fd);
      return;
    }
    // The holder before may have put a new file in its place: that one is the log now.
    if (lstat(path.c_str(), &named) == 0 && SameFile(named, opened)) {
      handle_ = fd;
      return;
    }
    close(fd);
    if (std::chrono::steady_clock::now() >= deadline) return;
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  if (handle_ != kNone) close(static_cast<int>(handle_));
}

}  // namespace tessaly::platform
