#include "platform/temp_file.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

std::string TempFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  if (n == 0 || n > MAX_PATH) return {};
  return win32::Narrow(std::wstring_view(buffer, n));
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix) {
  wchar_t name[MAX_PATH];
  // Number 0: the system picks a free one and creates the file.
  if (GetTempFileNameW(win32::Widen(folder).c_str(), win32::Widen(prefix).c_str(), 0, name) == 0) {
    return {};
  }
  return win32::Narrow(name);
}

}  // namespace tessaly::platform
