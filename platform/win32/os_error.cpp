#include "platform/os_error.h"

#include <windows.h>

#include <cwctype>

#include "base/errors.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {

namespace {

// The system's words for the error (FormatMessage), without the full stop and line end it ends
// with; empty when the system has none.
std::string SystemText(int code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  LocalFree(buffer);
  while (!text.empty() && (iswspace(text.back()) || text.back() == L'.')) text.pop_back();
  return win32::Narrow(text);
}

}  // namespace

bool IsSharingViolation(int code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

int LastOsError() {
  return static_cast<int>(GetLastError());
}

std::string OsErrorMessage(int code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      return "The specified file was not found";
    case ERROR_ACCESS_DENIED:
      return "File access denied";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "Too many open files";
    default: {
      const std::string words = SystemText(code);
      return "I/O error " + std::to_string(code) + (words.empty() ? "" : ": " + words);
    }
  }
}

void ThrowOsError(int code) {
  throw IoError(code, OsErrorMessage(code));
}

void ThrowLastOsError() {
  ThrowOsError(LastOsError());
}

void ThrowNotAFile() {
  throw IoError(ERROR_BAD_FILE_TYPE, kNotAFileMessage);
}

void ThrowSymbolicLink() {
  throw IoError(ERROR_CANT_ACCESS_FILE, kSymbolicLinkMessage);
}

}  // namespace tessaly::platform

namespace tessaly::platform {

void ThrowReadBeyondEnd() {
  throw IoError(ERROR_HANDLE_EOF, kReadBeyondEndMessage);
}

}  // namespace tessaly::platform
