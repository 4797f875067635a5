#pragma once

#include <string>

namespace tessaly::platform {

// Shows a message with the system's own means, for callers that have no dialog of their own: a
// message box with an OK button (MessageBoxW, task-modal, centred on the screen) on Windows,
// which waits until the user closes it. POSIX has no box without a toolkit: there "<title>:
// <message>" and a line feed go to standard error in one write, and the call returns at once.
void ShowMessageBox(const std::string& title, const std::string& message, bool isError);

}  // namespace tessaly::platform
