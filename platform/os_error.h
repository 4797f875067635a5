#pragma once

#include <string>

namespace tessaly::platform {

// The code of the last failed OS call on this thread (errno on POSIX, GetLastError on Windows).
int LastOsError();

// The user-facing text for an OS error code, worded as the library's callers expect
// ("The specified file was not found", "File access denied", ... otherwise "I/O error <code>"
// followed by ": " and the system's own words for it, "I/O error 28: No space left on device").
std::string OsErrorMessage(int code);

// Whether the code says another process holds the file open in a way that shuts this one out
// (Windows sharing and lock violations; POSIX has no sharing modes, so never there).
bool IsSharingViolation(int code);

// Throws IoError carrying the code and its message.
[[noreturn]] void ThrowOsError(int code);
[[noreturn]] void ThrowLastOsError();

inline constexpr const char* kNotAFileMessage = "The specified file is not a regular file";

// Throws IoError with kNotAFileMessage, for a path that names a pipe, a device or anything else
// that is not a file on disk. Such a path is refused before a byte is read or written: opening a
// pipe without a reader waits for ever, and a device may never report an end.
[[noreturn]] void ThrowNotAFile();

inline constexpr const char* kSymbolicLinkMessage = "The specified file is a symbolic link";

// Throws IoError with kSymbolicLinkMessage, for a file to be written whose name is a symbolic link
// (on Windows any reparse point): the bytes would land in whatever the link leads to, which may
// belong to someone else.
[[noreturn]] void ThrowSymbolicLink();

}  // namespace tessaly::platform

namespace tessaly::platform {

inline constexpr const char* kReadBeyondEndMessage = "Read beyond end of file";

// Throws IoError with kReadBeyondEndMessage, for a read that needs more bytes than the file
// still holds (a record whose stated length runs past the end).
[[noreturn]] void ThrowReadBeyondEnd();

}  // namespace tessaly::platform
