#include "library/widgets/win32/dialog_frame.h"

#include <array>
#include <optional>

#include "library/widgets/win32/win32_ui.h"
#include "library/widgets/window_placement.h"

namespace tessaly::win32 {

namespace {

PixelRect ToPixels(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

INT_PTR RunDialog(HWND owner, DLGPROC proc, LPARAM param) {
  alignas(4) std::array<WORD, 12> dialogTemplate{};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialogTemplate[0] = LOWORD(style);
  dialogTemplate[1] = HIWORD(style);
  // Extended style, no items, position and size 0, no menu, the dialog class, an empty title.
  return DialogBoxIndirectParamW(win32::Instance(),
                                 reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner,
                                 proc, param);
}

PixelSize SizeFrameToClient(HWND dialog, PixelSize client) {
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(dialog, nullptr, 0, 0, client.width, client.height, flags);
  RECT window{}, inner{};
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &inner);
  const PixelSize frame{client.width + (window.right - window.left) - inner.right,
                        client.height + (window.bottom - window.top) - inner.bottom};
  SetWindowPos(dialog, nullptr, 0, 0, frame.width, frame.height, flags);
  return frame;
}

void PlaceDialog(HWND dialog, HWND centreIn, PixelSize frame) {
  std::optional<PixelRect> over;
  if (centreIn) {
    RECT r{};
    GetWindowRect(centreIn, &r);
    over = ToPixels(r);
  }
  PixelPoint topLeft = DialogTopLeft(over, WorkAreaOf(PrimaryMonitor()), frame);
  const RECT landing{topLeft.x, topLeft.y, topLeft.x + frame.width, topLeft.y + frame.height};
  topLeft = KeptInsideArea(WorkAreaOf(MonitorFromRect(&landing, MONITOR_DEFAULTTONEAREST)), topLeft,
                           frame);
  SetWindowPos(dialog, nullptr, topLeft.x, topLeft.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

PixelRect WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(monitor, &info);
  return ToPixels(info.rcWork);
}

HMONITOR PrimaryMonitor() {
  return MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

}  // namespace tessaly::win32
