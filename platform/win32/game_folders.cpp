#include "platform/game_folders.h"

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace tessaly::platform {

std::vector<std::filesystem::path> SteamFolders() {
  DWORD size = 0;
  const wchar_t* key = L"Software\\Valve\\Steam";
  if (RegGetValueW(HKEY_CURRENT_USER, key, L"SteamPath", RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size < sizeof(wchar_t))
    return {};
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key, L"SteamPath", RRF_RT_REG_SZ, nullptr, value.data(),
                   &size) != ERROR_SUCCESS)
    return {};
  value.resize(wcsnlen(value.c_str(), value.size()));
  if (value.empty()) return {};
  // Steam writes the path with "/" ("c:/program files (x86)/steam").
  return {std::filesystem::path(value).make_preferred()};
}

namespace {

std::wstring Environment(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n <= 1) return {};
  std::wstring value(n, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), n));
  return value;
}

std::filesystem::path KnownDocumentsFolder() {
  PWSTR path = nullptr;
  // Not created when missing: a search only looks.
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &path);
  std::filesystem::path folder;
  if (SUCCEEDED(hr) && path) folder = path;
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::filesystem::path UserCacheFolder() {
  const std::wstring value = Environment(L"LOCALAPPDATA");
  if (value.empty()) return {};
  return std::filesystem::path(value) / L"Tessaly Debugger";
}

std::vector<std::filesystem::path> DocumentsFolders() {
  std::vector<std::filesystem::path> folders;
  auto add = [&folders](const std::filesystem::path& folder) {
    if (folder.empty()) return;
    for (const auto& known : folders)
      if (_wcsicmp(known.c_str(), folder.c_str()) == 0) return;
    folders.push_back(folder);
  };
  add(KnownDocumentsFolder());
  if (const std::wstring profile = Environment(L"USERPROFILE"); !profile.empty()) {
    add(std::filesystem::path(profile) / L"Documents");
    add(std::filesystem::path(profile) / L"OneDrive" / L"Documents");
  }
  return folders;
}

std::vector<std::filesystem::path> WinePrefixes() {
  return {};
}

}  // namespace tessaly::platform
