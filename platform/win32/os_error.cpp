#include "platform/os_error.h"

#include <windows.h>

#include "base/errors.h"
#include "platform/win32/system_message.h"

namespace tessaly::platform {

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
      // Without the full stop: the words end the library's own sentence.
      const std::string words =
          win32::SystemMessage(static_cast<DWORD>(code), win32::MessageEnd::kWithoutFullStop);
      return "I/O error " + std::to_string(code) + (words.empty() ? "" : ": " + words);
    }
  }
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
