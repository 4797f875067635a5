#include "tests/support/associations.h"

#include <windows.h>

#include <set>

namespace tessaly::testing {
namespace {

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::wstring DefaultValue(const std::wstring& path) {
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  return buffer;
}

void SetDefault(const std::wstring& path, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

}  // namespace

struct AssociationSandbox::State {
  std::vector<std::string> extensions;
  std::set<std::wstring> types;

  void Clear() {
    for (const auto& ext : extensions) {
      const std::wstring key = Wide(ext);
      const std::wstring type = DefaultValue(key);
      if (!type.empty()) types.insert(type);
      types.insert(key.substr(1) + L"file");
      RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    }
    for (const auto& type : types) RegDeleteTreeW(HKEY_CLASSES_ROOT, type.c_str());
  }
};

AssociationSandbox::AssociationSandbox(std::vector<std::string> extensions)
    : state_(std::make_unique<State>()) {
  state_->extensions = std::move(extensions);
  state_->Clear();
}

AssociationSandbox::~AssociationSandbox() {
  state_->Clear();
}

void AssociationSandbox::InstallSystemType(const std::string& extension, const std::string& type,
                                           const std::string& description, bool typeKnown) {
  // A MIME-style name is no registry type name: its slash would make a subkey.
  std::wstring name = Wide(type);
  for (auto& c : name) {
    if (c == L'/') c = L'.';
  }
  state_->types.insert(name);
  SetDefault(Wide(extension), name);
  if (typeKnown) SetDefault(name, Wide(description));
}

std::string AssociationSandbox::DataHome() const {
  return {};
}

std::string AssociationSandbox::ConfigHome() const {
  return {};
}

std::string AssociationSandbox::SystemData() const {
  return {};
}

}  // namespace tessaly::testing
