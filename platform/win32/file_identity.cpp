#include "platform/file_identity.h"

#include <windows.h>

#include <optional>

namespace tessaly::platform {
namespace {

struct FileId {
  DWORD volume;
  DWORD high;
  DWORD low;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::filesystem::path& path) {
  // No access rights are asked for: only the file's identity is read. Folders need the flag.
  const HANDLE h =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto ia = IdOf(a);
  const auto ib = IdOf(b);
  return ia && ib && *ia == *ib;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace tessaly::platform
