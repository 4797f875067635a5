#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace tessaly::platform {

// An exclusive advisory lock on an existing file, taken in turn by cooperating processes and
// released when the object goes away. Files are read and written as usual meanwhile; only other
// FileLock holders wait.
//
// The lock belongs to the file found at the path, not to the name: when the file is replaced by
// another while waiting, the new one is locked instead. When there is nothing to lock (no regular
// file at the path, a symbolic link there, or it cannot be opened) or the wait takes longer than
// `patience`, the object holds no lock and callers go on without one.
//
// On Windows, where a file held open cannot be replaced, the lock is a named mutex standing for
// the file's full path; it covers whatever file bears that name.
class FileLock {
 public:
  FileLock(const std::filesystem::path& path, std::chrono::milliseconds patience);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a file descriptor or a mutex HANDLE, per backend
};

}  // namespace tessaly::platform
