#pragma once

#include <windows.h>

#include <filesystem>

namespace tessaly::platform::win32 {

// Windows refuses write access to a file with the read-only attribute to every user. Asking
// first gives that answer also where the check would be skipped: a process with backup rights,
// or Wine run by root, whose POSIX permissions let root write anything.
inline bool HasReadOnlyAttribute(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tessaly::platform::win32
