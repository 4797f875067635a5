#pragma once

#include <string>
#include <string_view>

namespace tessaly::app {

// A report line as it may be shown and logged: text from outside (character names, class tags,
// folder names, the loader's messages) cannot break it into several lines nor fake lines of its
// own. Control characters are shown escaped: CR, LF and tab as \r, \n and \t, other C0 controls
// and DEL as \xNN, the C1 controls and the Unicode line and paragraph separators as \uNNNN.
// Everything else, backslashes and bytes that are not UTF-8 included, stays as it is.
std::string ReportLine(std::string_view text);

}  // namespace tessaly::app
