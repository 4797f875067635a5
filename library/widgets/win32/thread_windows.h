#pragma once

#include <windows.h>

#include <vector>

namespace tessaly::win32 {

// While it lives, the calling thread's other visible top-level windows take no input, as under
// a modal window; the ones it disabled are enabled again when it goes.
class ThreadWindowsDisabled {
 public:
  explicit ThreadWindowsDisabled(HWND modal);
  ~ThreadWindowsDisabled();
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

 private:
  HWND modal_;
  std::vector<HWND> disabled_;
};

}  // namespace tessaly::win32
