#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// Other programs' top-level windows. On X11 the handles are window ids and the window manager
// is asked through its EWMH and ICCCM properties; without a display (none set, Wayland only)
// every list is empty, every state hidden and every change does nothing.

struct TopLevelWindow {
  uint32_t handle = 0;
  std::string title;  // UTF-8
};

// Every top-level window with a non-empty title, in the system's order (X11: the window
// manager's client list).
std::vector<TopLevelWindow> ListTopLevelWindows();

enum class WindowShowState { kNotVisible, kNormal, kMinimized, kMaximized };
WindowShowState ShowStateOf(uint32_t handle);

// The outer rectangle of a window (frame included) in screen coordinates.
struct WindowRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};
std::optional<WindowRect> WindowRectangle(uint32_t handle);

// Moves the window's outer rectangle to (left, top), its size unchanged, and repaints it.
void MoveWindowTo(uint32_t handle, int32_t left, int32_t top);

// Flashes the caption once: inverts its look (X11: toggles the demand for attention).
// StopFlashing leaves the caption as it normally looks.
void FlashCaption(uint32_t handle);
void StopFlashing(uint32_t handle);

// Lets the calling thread's windows handle what is waiting for them. On X11 it does nothing: each
// call above has sent its requests when it returns, and the program's own windows have their
// toolkit's event loop.
void ProcessPendingMessages();

}  // namespace tessaly::platform
