#include "platform/log_file.h"

#include <windows.h>

#include "platform/os_error.h"

namespace tessaly::platform {

void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA puts every write at the current end, also when other processes append too.
  const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastOsError();
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    const int err = LastOsError();
    CloseHandle(file);
    ThrowOsError(err);
  }
  CloseHandle(file);
}

void CreateFileIfMissing(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastOsError();
  CloseHandle(file);
}

}  // namespace tessaly::platform
