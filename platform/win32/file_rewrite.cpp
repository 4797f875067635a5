#include "platform/file_rewrite.h"

#include <windows.h>

#include <algorithm>

#include "platform/os_error.h"
#include "platform/win32/device_name.h"
#include "platform/win32/handle.h"

namespace tessaly::platform {
namespace {

void WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) ThrowLastOsError();
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(file)) ThrowLastOsError();
}

void WriteTo(const std::filesystem::path& path, DWORD disposition, std::string_view bytes) {
  win32::OwnedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastOsError();
  if (!file.IsDiskFile()) ThrowNotAFile();
  WriteAll(file.Get(), bytes);
  if (!SetEndOfFile(file.Get())) ThrowLastOsError();
  if (!file.Close()) ThrowLastOsError();
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
}

}  // namespace

bool MayRewrite(const std::filesystem::path& path) {
  if (win32::NamesDevice(path)) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
  }
  const DWORD folder = GetFileAttributesW(FolderOf(path).c_str());
  return folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY);
}

void RewriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (win32::NamesDevice(path)) ThrowNotAFile();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    try {
      WriteTo(path, CREATE_NEW, bytes);
    } catch (...) {
      DeleteFileW(path.c_str());
      throw;
    }
    return;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    ThrowOsError(ERROR_ACCESS_DENIED);
  }
  wchar_t temp[MAX_PATH];
  if (!GetTempFileNameW(FolderOf(path).c_str(), L"tsy", 0, temp)) {
    // The folder takes no new file: rewrite in place.
    if (GetLastError() == ERROR_ACCESS_DENIED) return WriteTo(path, OPEN_EXISTING, bytes);
    ThrowLastOsError();
  }
  try {
    WriteTo(temp, TRUNCATE_EXISTING, bytes);
    // Keeps the original's attributes and security settings.
    if (!ReplaceFileW(path.c_str(), temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr)) {
      ThrowLastOsError();
    }
  } catch (...) {
    DeleteFileW(temp);
    throw;
  }
}

}  // namespace tessaly::platform
