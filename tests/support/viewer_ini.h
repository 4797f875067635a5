#pragma once

#include <string>

namespace tessaly::testing {

// A viewer's settings file as Windows writes it: CRLF lines, comments, blanks around a name and
// a value, and three sections.
inline const std::string kViewerIni =
    "; Tessaly settings\r\n"
    "[PATHS]\r\n"
    "GD Save Path=D:\\Games\\Save\r\n"
    "Notes Path = C:\\Notes \r\n"
    "\r\n"
    "; window placement\r\n"
    "[FORM]\r\n"
    "Left=10\r\n"
    "Top=20\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key=Value\r\n";

}  // namespace tessaly::testing
