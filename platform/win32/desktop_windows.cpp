#include "platform/desktop_windows.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

namespace {

HWND ToWindow(uint32_t handle) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
}

BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
  wchar_t title[255] = {};
  const int length = GetWindowTextW(window, title, 255);
  if (length > 0) {
    reinterpret_cast<std::vector<TopLevelWindow>*>(list)->push_back(
        {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)),
         win32::Narrow(std::wstring_view(title, length))});
  }
  return TRUE;
}

void Flash(uint32_t handle, DWORD flags, UINT count) {
  if (!IsWindow(ToWindow(handle))) return;
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = ToWindow(handle);
  flash.dwFlags = flags;
  flash.uCount = count;
  FlashWindowEx(&flash);
}

}  // namespace

std::vector<TopLevelWindow> ListTopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

WindowShowState ShowStateOf(uint32_t handle) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!IsWindow(ToWindow(handle)) || !GetWindowPlacement(ToWindow(handle), &placement))
    return WindowShowState::kNotVisible;
  switch (placement.showCmd) {
    case SW_SHOWNORMAL:
      return WindowShowState::kNormal;
    case SW_SHOWMINIMIZED:
      return WindowShowState::kMinimized;
    case SW_SHOWMAXIMIZED:
      return WindowShowState::kMaximized;
    default:
      return WindowShowState::kNotVisible;
  }
}

std::optional<WindowRect> WindowRectangle(uint32_t handle) {
  RECT rect{};
  if (!IsWindow(ToWindow(handle)) || !GetWindowRect(ToWindow(handle), &rect)) return std::nullopt;
  return WindowRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void MoveWindowTo(uint32_t handle, int32_t left, int32_t top) {
  const auto rect = WindowRectangle(handle);
  if (rect) MoveWindow(ToWindow(handle), left, top, rect->width, rect->height, TRUE);
}

void FlashCaption(uint32_t handle) {
  Flash(handle, FLASHW_CAPTION, 1);
}

void StopFlashing(uint32_t handle) {
  Flash(handle, FLASHW_STOP, 0);
}

void ProcessPendingMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The request to quit belongs to the program's own message loop: leave it there.
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace tessaly::platform
