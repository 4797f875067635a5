#include "platform/system_environment.h"

#include <windows.h>

#include "base/errors.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

constexpr const wchar_t* kEnvironmentKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

class Key {
 public:
  Key() {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironmentKey, 0, KEY_READ, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::vector<std::string> SystemEnvironmentNames() {
  std::vector<std::string> names;
  Key key;
  if (key.Get() == nullptr) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[16384];
    DWORD length = static_cast<DWORD>(std::size(name));
    if (RegEnumValueW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.push_back(win32::Narrow(std::wstring_view(name, length)));
  }
  return names;
}

std::optional<std::string> SystemEnvironmentValue(const std::string& name) {
  Key key;
  if (key.Get() == nullptr) return std::nullopt;
  const std::wstring wideName = win32::Widen(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw Error("Invalid data type for '" + name + "'");
  }
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(size / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return win32::Narrow(value);
}

std::string ExpandEnvironmentReferences(const std::string& text) {
  const std::wstring wide = win32::Widen(text);
  const DWORD needed = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::wstring expanded(needed, L'\0');
  ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), needed);
  expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
  return win32::Narrow(expanded);
}

}  // namespace tessaly::platform
