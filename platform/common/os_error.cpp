#include "platform/os_error.h"

#include "base/errors.h"

namespace tessaly::platform {

void ThrowOsError(int code) {
  throw IoError(code, OsErrorMessage(code));
}

void ThrowLastOsError() {
  ThrowOsError(LastOsError());
}

}  // namespace tessaly::platform
