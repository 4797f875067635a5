#include "platform/file_lock.h"

#include <windows.h>

#include <thread>

namespace tessaly::platform {
namespace {

constexpr std::chrono::milliseconds kPollInterval{2};

// Windows locks byte ranges and enforces them on reads and writes, so the lock covers one byte
// far beyond any file's end, where no write ever goes.
constexpr DWORD kLockOffsetLow = 0xFFFFFFF0;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

HANDLE Open(const std::filesystem::path& path) {
  // Sharing everything, so that appends, renames and the replacement of the file go on.
  return CreateFileW(path.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const HANDLE file = Open(path);
    if (file == INVALID_HANDLE_VALUE) return;
    if (GetFileType(file) != FILE_TYPE_DISK) {
      CloseHandle(file);
      return;
    }
    bool locked = false;
    for (;;) {
      OVERLAPPED at{};
      at.Offset = kLockOffsetLow;
      at.OffsetHigh = kLockOffsetHigh;
      if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        locked = true;
        break;
      }
      if (GetLastError() != ERROR_LOCK_VIOLATION) break;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(kPollInterval);
    }
    if (!locked) {
      CloseHandle(file);
      return;
    }
    // The holder before may have put a new file in its place: that one is the log now.
    const HANDLE named = Open(path);
    const bool same = named != INVALID_HANDLE_VALUE && SameFile(file, named);
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    if (same) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      return;
    }
    CloseHandle(file);
    if (std::chrono::steady_clock::now() >= deadline) return;
  }
}

FileLock::~FileLock() {
  // Closing the handle releases the lock.
  if (handle_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace tessaly::platform
