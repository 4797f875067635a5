#include "platform/screen_saver.h"

#include <windows.h>

namespace tessaly::platform {

bool ScreenSaverEnabled() {
  BOOL active = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active;
}

void SetScreenSaverEnabled(bool enabled) {
  // fWinIni 0: for this session only, no broadcast.
  if (enabled) {
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
    return;
  }
  BOOL active = FALSE;
  if (!SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) || !active) return;
  SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
  const HWND saver = FindWindowW(L"WindowsScreenSaverClass", nullptr);
  if (saver != nullptr && SendMessageW(saver, WM_QUERYENDSESSION, 0, 0) != 0) {
    PostMessageW(saver, WM_CLOSE, 0, 0);
    Sleep(400);
    PostMessageW(saver, WM_QUIT, 0, 0);
  }
}

}  // namespace tessaly::platform
