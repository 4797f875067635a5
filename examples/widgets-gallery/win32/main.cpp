// The widgets gallery on Windows: the library's native controls in one window.
#include <windows.h>

#include <commctrl.h>

#include "examples/widgets-gallery/win32/gallery.h"

int main() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  tessaly::WidgetsGallery gallery;
  if (!gallery.Create()) return 1;
  return gallery.Run();
}
