#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace tessaly::testing {

// Runs the thread's messages until `done` holds; `takes` may keep a message from being
// dispatched (a window's own loop part), as the program's loop lets it. The time limit only
// keeps a broken window from hanging the run: false when it was reached.
inline bool PumpUntil(const std::function<bool()>& done,
                      const std::function<bool(MSG&)>& takes = {}) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (takes && takes(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
  return true;
}

}  // namespace tessaly::testing
