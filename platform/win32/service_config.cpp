#include "platform/service_config.h"

#include <windows.h>

#include "base/errors.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {

bool WriteServiceDescription(const std::string& name, const std::string& description) {
  // A name with a backslash would reach another key than the service's own.
  if (name.empty() || name.find('\\') != std::string::npos) return false;
  const std::wstring path = L"SYSTEM\\CurrentControlSet\\Services\\" + win32::Widen(name);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WRITE, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  const std::wstring value = win32::Widen(description);
  const LONG rc =
      RegSetValueExW(key, L"Description", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) throw IoError(rc, "Failed to set data for 'Description'");
  return true;
}

}  // namespace tessaly::platform
