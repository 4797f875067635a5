#include "platform/file_output.h"

#include <windows.h>

#include "platform/os_error.h"
#include "platform/win32/read_only.h"

namespace tessaly::platform {
namespace {

HANDLE OpenOrThrow(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  if (win32::HasReadOnlyAttribute(path)) ThrowOsError(ERROR_ACCESS_DENIED);
  const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastOsError();
  return file;
}

// Writes everything or closes the file and raises.
void WriteAllOrThrow(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    const int err = LastOsError();
    CloseHandle(file);
    ThrowOsError(err);
  }
}

}  // namespace

void WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const HANDLE file = OpenOrThrow(path, GENERIC_WRITE, CREATE_ALWAYS);
  WriteAllOrThrow(file, bytes);
  if (!CloseHandle(file)) ThrowLastOsError();
}

void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA puts every write at the current end, also when other processes append too.
  const HANDLE file = OpenOrThrow(path, FILE_APPEND_DATA, OPEN_EXISTING);
  WriteAllOrThrow(file, bytes);
  CloseHandle(file);
}

void CreateFileIfMissing(const std::filesystem::path& path) {
  CloseHandle(OpenOrThrow(path, GENERIC_WRITE, OPEN_ALWAYS));
}

}  // namespace tessaly::platform
