#include "platform/os_error.h"

#include <cerrno>
#include <cstring>

#include "base/errors.h"

namespace tessaly::platform {

namespace {

// strerror_r comes in two forms, the GNU one returning the text and the XSI one filling the buffer.
[[maybe_unused]] const char* Chosen(const char* text, const char*) {
  return text;
}
[[maybe_unused]] const char* Chosen(int failed, const char* buffer) {
  return failed == 0 ? buffer : "";
}

// The system's words for the error, in the language of the process's locale; empty when it has
// none of its own ("Unknown error 9999" adds nothing to the number).
std::string SystemText(int code) {
  char buffer[256] = {};
  const std::string text = Chosen(strerror_r(code, buffer, sizeof buffer), buffer);
  return text.rfind("Unknown error", 0) == 0 ? std::string() : text;
}

}  // namespace

bool IsSharingViolation(int) {
  return false;
}

int LastOsError() {
  return errno;
}

std::string OsErrorMessage(int code) {
  switch (code) {
    case ENOENT:
      return "The specified file was not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "File access denied";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    default: {
      const std::string words = SystemText(code);
      return "I/O error " + std::to_string(code) + (words.empty() ? "" : ": " + words);
    }
  }
}

void ThrowNotAFile() {
  throw IoError(ENODEV, kNotAFileMessage);
}

void ThrowSymbolicLink() {
  throw IoError(ELOOP, kSymbolicLinkMessage);
}

}  // namespace tessaly::platform

namespace tessaly::platform {

void ThrowReadBeyondEnd() {
  throw IoError(EIO, kReadBeyondEndMessage);
}

}  // namespace tessaly::platform
