#include "library/widgets/win32/thread_windows.h"

namespace tessaly::win32 {

ThreadWindowsDisabled::ThreadWindowsDisabled(HWND modal) : modal_(modal) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM self) -> BOOL {
        auto* me = reinterpret_cast<ThreadWindowsDisabled*>(self);
        if (window != me->modal_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
          me->disabled_.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(this));
  for (HWND window : disabled_) EnableWindow(window, FALSE);
}

ThreadWindowsDisabled::~ThreadWindowsDisabled() {
  for (HWND window : disabled_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

FocusGivenBack::~FocusGivenBack() {
  // Not to a control that went or can no longer take it.
  if (control_ && IsWindow(control_) && IsWindowVisible(control_) && IsWindowEnabled(control_))
    SetFocus(control_);
}

}  // namespace tessaly::win32
