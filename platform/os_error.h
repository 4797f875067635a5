#pragma once

#include <string>

namespace tessaly::platform {

// The code of the last failed OS call on this thread (errno on POSIX, GetLastError on Windows).
int LastOsError();

// The user-facing text for an OS error code, worded as the library's callers expect
// ("The specified file was not found", "File access denied", ... otherwise "I/O error <code>").
std::string OsErrorMessage(int code);

// Throws IoError carrying the code and its message.
[[noreturn]] void ThrowOsError(int code);
[[noreturn]] void ThrowLastOsError();

}  // namespace tessaly::platform
