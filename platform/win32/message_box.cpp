#include "platform/message_box.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

void ShowMessageBox(const std::string& title, const std::string& message, bool isError) {
  // Task-modal: with no owner window the box still keeps the thread's other windows from input.
  const UINT style =
      MB_OK | MB_TASKMODAL | MB_SETFOREGROUND | (isError ? MB_ICONERROR : MB_ICONINFORMATION);
  MessageBoxW(nullptr, win32::Widen(message).c_str(), win32::Widen(title).c_str(), style);
}

}  // namespace tessaly::platform
