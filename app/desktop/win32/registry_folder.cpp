#include "app/desktop/win32/registry_folder.h"

#include <windows.h>

#include "library/widgets/win32/win32_ui.h"

namespace tessaly::app {

namespace {

constexpr wchar_t kKey[] = L"Software\\Tessaly Debugger";
constexpr wchar_t kValue[] = L"LastViewerFolder";

}  // namespace

std::string RegistryFolder::Load() const {
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
          ERROR_SUCCESS ||
      bytes < sizeof(wchar_t))
    return {};
  std::wstring value(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
      ERROR_SUCCESS)
    return {};
  value.resize(bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return win32::Narrow(value);
}

void RegistryFolder::Save(const std::string& folder) {
  const std::wstring value = win32::Wide(folder);
  RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_SZ, value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace tessaly::app
