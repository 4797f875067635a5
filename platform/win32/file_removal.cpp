#include "platform/file_removal.h"

#include <windows.h>

#include <optional>

#include "platform/win32/device_name.h"
#include "platform/win32/read_only.h"

namespace tessaly::platform {
namespace {

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// The one regular file on disk that `file` leads to, with no other name.
bool SoleNameOfAFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks == 1;
}

class Win32FileToShred final : public FileToShred {
 public:
  Win32FileToShred(HANDLE file, uint64_t size, std::optional<std::filesystem::path> link)
      : file_(file), size_(size), link_(std::move(link)) {}
  ~Win32FileToShred() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  uint64_t Size() const override { return size_; }

  bool Write(const void* data, std::size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      DWORD put = 0;
      const DWORD ask = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
      if (!WriteFile(file_, bytes, ask, &put, nullptr) || put == 0) return false;
      bytes += put;
      size -= put;
    }
    return true;
  }

  bool Flush() override { return FlushFileBuffers(file_) != 0; }

  bool CloseAndDelete() override {
    // Deleted through the handle: the file that was overwritten, whatever its name leads to now.
    FILE_DISPOSITION_INFO disposition{TRUE};
    const bool marked = SetFileInformationByHandle(file_, FileDispositionInfo, &disposition,
                                                   sizeof disposition) != 0;
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    if (!marked || !closed) return false;
    return !link_ || DeleteFileW(link_->c_str());
  }

 private:
  HANDLE file_;
  uint64_t size_;
  std::optional<std::filesystem::path> link_;
};

}  // namespace

bool ResetFileAttributes(const std::filesystem::path& path) {
  // The link itself is opened, not what it leads to: that may lie outside the caller's folder.
  const HANDLE file = CreateFileW(
      path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_BASIC_INFO basic{};  // zero times stay as they are
  basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
  const bool set = SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
  CloseHandle(file);
  return set;
}

bool RemoveFile(const std::filesystem::path& path) {
  // Wine run by root would delete a read-only file; Windows refuses.
  if (win32::HasReadOnlyAttribute(path)) return false;
  return DeleteFileW(path.c_str()) != 0;
}

std::unique_ptr<FileToShred> FileToShred::Open(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      win32::NamesDevice(path)) {
    return nullptr;
  }
  std::optional<std::filesystem::path> link;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) link = path;

  // A first look through the name, links followed, before anything is changed.
  BY_HANDLE_FILE_INFORMATION seen;
  {
    const HANDLE probe = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return nullptr;
    bool sole = SoleNameOfAFile(probe, seen);
    if (sole) {
      FILE_BASIC_INFO basic{};  // zero times stay as they are
      basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
      SetFileInformationByHandle(probe, FileBasicInfo, &basic, sizeof basic);
    }
    CloseHandle(probe);
    if (!sole) return nullptr;
  }
  // No sharing: a file another program holds open is not overwritten under it.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER size;
  if (!SoleNameOfAFile(file, info) || !SameFile(info, seen) || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32FileToShred>(file, static_cast<uint64_t>(size.QuadPart),
                                            std::move(link));
}

}  // namespace tessaly::platform
