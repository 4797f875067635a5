#include "platform/file_replace.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/os_error.h"
#include "platform/win32/device_name.h"

namespace tessaly::platform {

void LinkFile(const std::filesystem::path& existing, const std::filesystem::path& newName) {
  if (!CreateHardLinkW(newName.c_str(), existing.c_str(), nullptr)) ThrowLastOsError();
}

void MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) ThrowLastOsError();
}

void CheckReplaceable(const std::filesystem::path& path) {
  if (win32::NamesDevice(path)) ThrowNotAFile();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    ThrowOsError(ERROR_ACCESS_DENIED);
}

void CopyPermissions(const std::filesystem::path&, const std::filesystem::path&) {
  // A new file takes its folder's inherited access rules, as the file it replaces did.
}

void ReplaceWithEmptyFile(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
  std::filesystem::path temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    temp = folder / (path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) +
                     L"." + std::to_wstring(counter++) + L".tmp");
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) ThrowLastOsError();
  }
  if (file == INVALID_HANDLE_VALUE) ThrowOsError(ERROR_FILE_EXISTS);
  CloseHandle(file);
  SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const int err = LastOsError();
    DeleteFileW(temp.c_str());
    ThrowOsError(err);
  }
}

}  // namespace tessaly::platform
