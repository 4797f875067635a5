#include "platform/os_error.h"

#include <cerrno>

#include "base/errors.h"

namespace tessaly::platform {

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
    default:
      return "I/O error " + std::to_string(code);
  }
}

void ThrowOsError(int code) {
  throw IoError(code, OsErrorMessage(code));
}

void ThrowLastOsError() {
  ThrowOsError(LastOsError());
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
