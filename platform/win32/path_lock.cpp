#include "platform/path_lock.h"

#include <windows.h>

#include <cwctype>
#include <string>

namespace tessaly::platform {
namespace {

// A named mutex stands for the path's full name (compared without regard to case, as the file
// system does). A mutex is never replaced, and a lock file would only keep the folder from
// being cleaned up.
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

}  // namespace

std::optional<std::filesystem::path> PathLock::LockFileOf(const std::filesystem::path&) {
  return std::nullopt;
}

PathLock::PathLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(path).c_str());
  if (mutex == nullptr) return;
  const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(patience.count()));
  // An abandoned mutex (its holder ended without releasing it) is ours now.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    timed_out_ = waited == WAIT_TIMEOUT;
    CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

PathLock::~PathLock() {
  if (handle_ == kNone) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace tessaly::platform
