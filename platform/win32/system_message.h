#pragma once

#include <windows.h>

#include <string>

namespace tessaly::platform::win32 {

// How much of the end of the system's text a caller keeps: the messages end with a full stop and
// a line end, which some callers show inside a sentence of their own.
enum class MessageEnd {
  kAsWritten,        // the text as the system words it, line end and all
  kWithoutLineEnd,   // without the trailing CR and LF
  kWithoutSpaces,    // without the trailing CR, LF and spaces
  kWithoutFullStop,  // without trailing white space and full stops
};

// The system's words for an error code (FormatMessageW), in UTF-8; empty when it has none.
std::string SystemMessage(DWORD code, MessageEnd end);

}  // namespace tessaly::platform::win32
