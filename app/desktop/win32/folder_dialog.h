#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly::app {

// The system's folder-picking dialog (the file-open dialog picking folders), modal over `owner`,
// opening in `startFolder` when the system has no recent folder of its own to offer. The chosen
// folder's full path, or nullopt when the user cancels (or the dialog cannot be shown).
std::optional<std::string> PickFolderDialog(HWND owner, const std::string& title,
                                            const std::string& startFolder);

}  // namespace tessaly::app
