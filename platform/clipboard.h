#pragma once

#include <string>

namespace tessaly::platform {

// Windows: opens the clipboard, empties it and sets the text (closing it also when setting
// fails); false when it could not be opened or set. POSIX: the clipboard belongs to the desktop
// program's toolkit, so without one there is none: false.
bool CopyTextToClipboard(const std::string& text);

}  // namespace tessaly::platform
