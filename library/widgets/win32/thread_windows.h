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

// Gives the keyboard focus back, when it goes, to the control that had it when it was made: a
// modal window shown in between would leave it on the window that becomes active, not on the
// control (the button that opened the dialog), and Tab would start over.
class FocusGivenBack {
 public:
  FocusGivenBack() : control_(GetFocus()) {}
  ~FocusGivenBack();
  FocusGivenBack(const FocusGivenBack&) = delete;
  FocusGivenBack& operator=(const FocusGivenBack&) = delete;

 private:
  HWND control_;
};

}  // namespace tessaly::win32
