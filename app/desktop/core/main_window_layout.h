#pragma once

#include "library/widgets/pixel_geometry.h"

// The main window's geometry, the same for every toolkit: designed in pixels at 96 dots per inch
// and scaled to the window's resolution. From the top: the report pane with a margin of 3, the
// button panel (Run Test, Character Save Path, the save-path label, Close), the status bar.
//
//   +--------------------------------------------------------------+
//   | report pane                                                   |
//   +--------------------------------------------------------------+
//   | [Run Test] [Character Save Path] C:\...\save\        [Close] |  47 high
//   +--------------------------------------------------------------+
//   | version |  Logging to file ...                              |  19 high
//   +--------------------------------------------------------------+
namespace tessaly::app {

// A design figure at the given resolution, rounded to the nearest pixel.
int ScaledToDpi(int pixelsAt96, int dpi);

// The client area as designed, and the least one: smaller, Close would cover the other buttons
// and the pane would have no room.
PixelSize MainWindowClientSize(int dpi);
PixelSize MainWindowMinimumClientSize(int dpi);

// Rectangles in the client area (pane, panel, status bar) and in the panel (buttons). The label
// starts at `savePathLabel` and may take `savePathRoom` pixels, up to a gap before Close.
struct MainWindowLayout {
  PixelRect pane, panel, statusBar;
  PixelRect run, path, close;
  PixelPoint savePathLabel;
  int savePathRoom = 0;
  int statusVersionWidth = 0;  // the status bar's first panel
  int buttonPictureSize = 0;   // Run Test's and Character Save Path's
  int closePictureSize = 0;
};

// `statusTextHeight` is what the status bar needs for a line of its font and its frame, or 0;
// the bar is never lower than designed.
MainWindowLayout LayOutMainWindow(PixelSize client, int dpi, int statusTextHeight = 0);

}  // namespace tessaly::app
