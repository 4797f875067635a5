#include "platform/system_info.h"

#include <windows.h>

#include <vector>

#include "platform/os_error.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {

namespace {

class RegistryKey {
 public:
  RegistryKey(HKEY root, const std::wstring& path) {
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_) RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY Get() const { return key_; }

  std::string String(const wchar_t* name) const {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
      return {};
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()),
                         &size) != ERROR_SUCCESS)
      return {};
    value.resize(wcsnlen(value.c_str(), value.size()));
    return win32::Narrow(value);
  }

 private:
  HKEY key_ = nullptr;
};

std::string WithoutTrailingDelimiter(std::wstring folder) {
  if (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return win32::Narrow(folder);
}

}  // namespace

std::optional<CpuDescription> ReadCpuDescription() {
  const std::wstring path = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
  const RegistryKey processors(HKEY_LOCAL_MACHINE, path);
  if (!processors.Get()) return std::nullopt;
  CpuDescription cpu;
  DWORD subkeys = 0;
  if (RegQueryInfoKeyW(processors.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return cpu;
  cpu.count = static_cast<int32_t>(subkeys);
  if (subkeys == 0) return cpu;
  wchar_t firstName[256] = {};
  DWORD nameLength = 256;
  if (RegEnumKeyExW(processors.Get(), 0, firstName, &nameLength, nullptr, nullptr, nullptr,
                    nullptr) != ERROR_SUCCESS)
    return cpu;
  const RegistryKey first(HKEY_LOCAL_MACHINE, path + firstName);
  if (!first.Get()) return cpu;
  DWORD mhz = 0, type = 0, size = sizeof mhz;
  const LONG status =
      RegQueryValueExW(first.Get(), L"~MHz", nullptr, &type, reinterpret_cast<BYTE*>(&mhz), &size);
  if (status != ERROR_SUCCESS) ThrowOsError(status);
  if (type != REG_DWORD) ThrowOsError(ERROR_INVALID_DATATYPE);
  cpu.mhz = mhz;
  cpu.identifier = first.String(L"Identifier");
  cpu.name = first.String(L"ProcessorNameString");
  return cpu;
}

std::optional<MemoryStatus> ReadMemoryStatus() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return MemoryStatus{status.ullTotalPhys, status.ullAvailPhys};
}

std::optional<uint64_t> SystemUserTime() {
  FILETIME idle{}, kernel{}, user{};
  if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  return (static_cast<uint64_t>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
}

bool Is32BitOn64BitSystem() {
  const HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
  if (!kernel32) ThrowLastOsError();
  using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
  const auto isWow64Process = reinterpret_cast<IsWow64ProcessFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "IsWow64Process")));
  if (!isWow64Process) {
    FreeLibrary(kernel32);
    return false;
  }
  BOOL wow64 = FALSE;
  if (!isWow64Process(GetCurrentProcess(), &wow64)) {
    const int code = LastOsError();
    FreeLibrary(kernel32);
    ThrowOsError(code);
  }
  FreeLibrary(kernel32);
  return wow64 != FALSE;
}

std::string ComputerName() {
  wchar_t name[16] = {};
  DWORD length = 16;
  if (!GetComputerNameW(name, &length)) return {};
  return win32::Narrow(std::wstring_view(name, length));
}

std::string UserName() {
  wchar_t name[257] = {};
  DWORD length = 257;
  if (!GetUserNameW(name, &length)) return {};
  return win32::Narrow(name);
}

std::string AccountDomain(const std::string& account, const std::string& system) {
  const std::wstring accountName = win32::Widen(account);
  const std::wstring systemName = win32::Widen(system);
  const wchar_t* lookupSystem = systemName.empty() ? nullptr : systemName.c_str();
  DWORD sidSize = 0, domainLength = 0;
  SID_NAME_USE use{};
  LookupAccountNameW(lookupSystem, accountName.c_str(), nullptr, &sidSize, nullptr, &domainLength,
                     &use);
  if (sidSize == 0) return {};
  std::vector<BYTE> sid(sidSize);
  std::vector<wchar_t> domain(domainLength + 1);
  DWORD domainSize = domainLength + 1;
  if (!LookupAccountNameW(lookupSystem, accountName.c_str(), sid.data(), &sidSize, domain.data(),
                          &domainSize, &use))
    return {};
  return win32::Narrow(domain.data());
}

std::string SystemFolder() {
  wchar_t folder[261] = {};
  const UINT n = GetWindowsDirectoryW(folder, 261);
  return n == 0 || n > 260 ? std::string() : WithoutTrailingDelimiter(std::wstring(folder, n));
}

std::string SystemLibraryFolder() {
  wchar_t folder[261] = {};
  const UINT n = GetSystemDirectoryW(folder, 261);
  return n == 0 || n > 260 ? std::string() : WithoutTrailingDelimiter(std::wstring(folder, n));
}

bool DebuggerAttached() {
  return IsDebuggerPresent() != FALSE;
}

}  // namespace tessaly::platform
