#include "platform/file_lock.h"

#include <windows.h>

#include <cwctype>
#include <string>

namespace tessaly::platform {
namespace {

// Windows cannot replace or rename over a file that a handle holds open, and the log is replaced
// while locked. The lock is therefore a named mutex that stands for the file's full path (names
// compared without regard to case, as the file system does) instead of a lock on the file.
std::wstring MutexName(const std::filesystem::path& path) {
  std::error_code ec;
  std::wstring full = std::filesystem::absolute(path, ec).lexically_normal().wstring();
  for (auto& c : full) c = static_cast<wchar_t>(std::towupper(c));
  // FNV-1a: a mutex name may not hold backslashes, and the same path must give the same name in
  // every process.
  unsigned long long hash = 14695981039346656037ull;
  for (const wchar_t c : full) {
    hash ^= static_cast<unsigned long long>(c);
    hash *= 1099511628211ull;
  }
  return L"Local\\TessalyFileLock-" + std::to_wstring(hash);
}

bool IsRegularFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes &
           (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT));
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  if (!IsRegularFile(path)) return;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(path).c_str());
  if (mutex == nullptr) return;
  const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(patience.count()));
  // An abandoned mutex (its holder ended without releasing it) is ours now.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FileLock::~FileLock() {
  if (handle_ == kNone) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace tessaly::platform
