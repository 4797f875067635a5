#include "platform/text_file.h"

#include <windows.h>

#include "platform/os_error.h"

namespace tessaly::platform {

void WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastOsError();
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    const int err = LastOsError();
    CloseHandle(file);
    ThrowOsError(err);
  }
  if (!CloseHandle(file)) ThrowLastOsError();
}

}  // namespace tessaly::platform
