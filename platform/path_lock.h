#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace tessaly::platform {

// An exclusive lock that cooperating processes take in turn on a path, released when the object
// goes away. It stands for the name, not for the file found there: the holder may create,
// replace or remove that file, and whoever waits gets the same lock afterwards, whatever is at
// the path then. A lock on the file itself would not do: after a replacement, a newcomer locks
// the new file at once while the holder still holds the old one.
//
// On POSIX the lock is taken on a lock file beside the path (LockFileOf), made when first needed
// and left in place: removing it would let one process lock the removed file while another
// locks its successor. It stays empty and is only ever opened for reading; a symbolic link,
// folder, pipe or device under its name is refused, never followed or waited on. On Windows the
// lock is a named mutex that stands for the path's full name, and no file is made.
class PathLock {
 public:
  PathLock(const std::filesystem::path& path, std::chrono::milliseconds patience);
  ~PathLock();
  PathLock(const PathLock&) = delete;
  PathLock& operator=(const PathLock&) = delete;

  bool Held() const { return handle_ != kNone; }
  // Another holder kept it past `patience`. A lock neither held nor timed out could not be had at
  // all: the lock file cannot be made or opened (its folder refuses it, for one), or something
  // that is no file is in its place.
  bool TimedOut() const { return timed_out_; }

  // The lock file that stands for `path`, where the system needs one.
  static std::optional<std::filesystem::path> LockFileOf(const std::filesystem::path& path);

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a file descriptor or a mutex HANDLE, per backend
  bool timed_out_ = false;
};

}  // namespace tessaly::platform
