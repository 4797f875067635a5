#pragma once

#include <windows.h>

#include <memory>

namespace tessaly {

class Gallery;

// Every control of the widget library in one native window, for a person to try: the message
// dialogs, the three prompts, the numeric edits in each notation and read only, the spin edit,
// the log viewer on a sample log and the form helpers.
class WidgetsGallery {
 public:
  WidgetsGallery();
  ~WidgetsGallery();
  WidgetsGallery(const WidgetsGallery&) = delete;
  WidgetsGallery& operator=(const WidgetsGallery&) = delete;

  // Makes the window, not yet shown; false when it cannot be made.
  bool Create();
  HWND Handle() const;
  // Shows the window with the focus on its first control.
  void Show();
  // Shows it and runs the message loop until the window is closed.
  int Run();

 private:
  std::unique_ptr<Gallery> gallery_;
};

}  // namespace tessaly
