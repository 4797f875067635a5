#include "platform/file_identity.h"

#include <windows.h>

#include <optional>

namespace tessaly::platform {
namespace {

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(const std::filesystem::path& path,
                                                       DWORD flags) {
  // No access rights are asked for: only what the system knows of the file is read. Folders need
  // the backup flag.
  const HANDLE h =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return info;
}

struct FileId {
  DWORD volume;
  DWORD high;
  DWORD low;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::filesystem::path& path) {
  const auto info = InformationOf(path, 0);
  if (!info) return std::nullopt;
  return FileId{info->dwVolumeSerialNumber, info->nFileIndexHigh, info->nFileIndexLow};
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

unsigned NameCount(const std::filesystem::path& path) {
  const auto info = InformationOf(path, FILE_FLAG_OPEN_REPARSE_POINT);
  return info ? static_cast<unsigned>(info->nNumberOfLinks) : 0;
}

bool OwnedByAnotherAccount(const std::filesystem::path&) {
  return false;
}

}  // namespace tessaly::platform
