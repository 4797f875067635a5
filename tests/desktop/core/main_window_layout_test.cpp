/*
 * Checks the main window's geometry in whole pixels, first at 96 dpi and then at 144 dpi, in other
 * client areas and with other status bar font heights. The status bar sits on the bottom edge, the
 * button panel on top of it and the pane above both, so a change in one height moves what lies
 * above. Close keeps its distance from the right edge, and that sets the room for the save path.
 */
#include "app/desktop/core/main_window_layout.h"

#include <gtest/gtest.h>

#include "tests/widgets/pixel_geometry_print.h"

namespace tessaly::app {
namespace {

TEST(MainWindowLayout, TheDesignAt96DotsPerInch) {
  EXPECT_EQ(MainWindowClientSize(96), (PixelSize{849, 578}));
  EXPECT_EQ(MainWindowMinimumClientSize(96), (PixelSize{480, 240}));
  const MainWindowLayout l = LayOutMainWindow({849, 578}, 96);
  EXPECT_EQ(l.pane, (PixelRect{3, 3, 843, 506}));
  EXPECT_EQ(l.panel, (PixelRect{0, 512, 849, 47}));
  EXPECT_EQ(l.statusBar, (PixelRect{0, 559, 849, 19}));
  EXPECT_EQ(l.run, (PixelRect{6, 7, 91, 30}));
  EXPECT_EQ(l.path, (PixelRect{112, 7, 143, 30}));
  EXPECT_EQ(l.close, (PixelRect{763, 7, 75, 30}));
  EXPECT_EQ(l.savePathLabel, (PixelPoint{262, 14}));
  EXPECT_EQ(l.savePathRoom, 763 - 7 - 262);
  EXPECT_EQ(l.statusVersionWidth, 100);
  EXPECT_EQ(l.buttonPictureSize, 20);
  EXPECT_EQ(l.closePictureSize, 16);
}

TEST(MainWindowLayout, ScaledRoundedAndFollowingTheClientArea) {
  EXPECT_EQ(ScaledToDpi(849, 120), 1061);  // 1061.25
  EXPECT_EQ(ScaledToDpi(7, 144), 11);      // 10.5 rounds up
  EXPECT_EQ(MainWindowClientSize(144), (PixelSize{1274, 867}));

  const MainWindowLayout l = LayOutMainWindow({1274, 867}, 144);
  // Heights are rounded first and then stacked: 28.5 becomes 29, so the bar starts at 838, where
  // scaling its 96-dpi top of 559 would give 839.
  EXPECT_EQ(l.statusBar, (PixelRect{0, 867 - 29, 1274, 29}));
  EXPECT_EQ(l.panel, (PixelRect{0, 867 - 29 - 71, 1274, 71}));
  EXPECT_EQ(l.close.x, 1274 - 129);

  // Grown: Close and the pane follow the right edge; the label's room grows with it.
  const MainWindowLayout wide = LayOutMainWindow({1100, 700}, 96);
  EXPECT_EQ(wide.close.x, 1100 - (849 - 763));
  EXPECT_EQ(wide.pane.Right(), 1100 - 3);
  EXPECT_EQ(wide.savePathRoom, wide.close.x - 7 - 262);
  // Shrunk past Close: no room, never a negative one.
  EXPECT_EQ(LayOutMainWindow({300, 200}, 96).savePathRoom, 0);
}

TEST(MainWindowLayout, AStatusBarFontTallerThanTheDesignGetsItsRoom) {
  // The last argument raises the bar from 19 to 23 pixels; the panel keeps its 47 and moves up to
  // 508.
  const MainWindowLayout l = LayOutMainWindow({849, 578}, 96, 23);
  EXPECT_EQ(l.statusBar, (PixelRect{0, 555, 849, 23}));
  EXPECT_EQ(l.panel.Bottom(), 555);
  EXPECT_EQ(l.pane.Bottom(), l.panel.y - 3);
  // A font of 12 leaves the design's 19, which is a minimum.
  EXPECT_EQ(LayOutMainWindow({849, 578}, 96, 12).statusBar.height, 19);
}

}  // namespace
}  // namespace tessaly::app
