#include "platform/directory_listing.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

std::optional<uint32_t> FileKind(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return static_cast<uint32_t>(attributes);
}

std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& folder) {
  std::vector<DirectoryEntry> entries;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((folder / L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    std::string name = win32::Narrow(data.cFileName);
    if (name == "." || name == "..") continue;
    entries.push_back({std::move(name), static_cast<uint32_t>(data.dwFileAttributes)});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return entries;
}

std::vector<DirectoryEntry> ListDirectoryKinds(const std::filesystem::path& folder) {
  return ListDirectory(folder);  // the listing carries the attributes
}

uint32_t EntryAttributes(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<uint32_t>(attributes);
}

}  // namespace tessaly::platform
