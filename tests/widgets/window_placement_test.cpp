#include "library/widgets/window_placement.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/widgets/pixel_geometry_print.h"

namespace tessaly {
namespace {

const PixelRect kWorkArea{0, 0, 1280, 984};

TEST(WindowPlacement, CentredOnTheWorkAreaTruncatingHalves) {
  EXPECT_EQ(CentredOnArea(kWorkArea, {301, 201}), (PixelPoint{489, 391}));
  EXPECT_EQ(CentredOnArea({100, 40, 800, 600}, {200, 100}), (PixelPoint{400, 290}));
  // Larger than the area: -5 / 2 and -1 / 2 truncate towards zero.
  EXPECT_EQ(CentredOnArea({0, 0, 100, 100}, {105, 101}), (PixelPoint{-2, 0}));
}

// The window's centre is left + width / 2, top + height / 2; the frame's halves come off it.
TEST(WindowPlacement, OverAWindowWhileItsCentreIsNotNegative) {
  struct Case {
    const char* name;
    PixelRect window;
    std::optional<PixelPoint> topLeft;
  } cases[] = {
      {"on the screen", {100, 120, 301, 201}, PixelPoint{250 - 50, 220 - 25}},
      {"left edge off, centre on", {-100, 40, 400, 300}, PixelPoint{100 - 50, 190 - 25}},
      {"centre exactly on the edge", {-7, -5, 15, 11}, PixelPoint{-50, -25}},
      {"centre left of the screen", {-300, 40, 400, 300}, std::nullopt},
      {"centre above the screen", {50, -250, 400, 300}, std::nullopt},
      // -3 + 5 / 2 is -1: truncated halves, not rounded ones.
      {"odd width just off", {-3, 0, 5, 10}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CentredOverWindow(c.window, {101, 51}), c.topLeft);
    EXPECT_EQ(DialogTopLeft(c.window, kWorkArea, {101, 51}),
              c.topLeft.value_or(CentredOnArea(kWorkArea, {101, 51})));
  }
  EXPECT_EQ(DialogTopLeft(std::nullopt, kWorkArea, {101, 51}), (PixelPoint{589, 466}));
}

TEST(WindowPlacement, KeptInsideTheWorkArea) {
  const PixelRect area{0, 30, 800, 570};
  EXPECT_EQ(KeptInsideArea(area, {100, 100}, {200, 100}), (PixelPoint{100, 100}));
  EXPECT_EQ(KeptInsideArea(area, {-40, 10}, {200, 100}), (PixelPoint{0, 30}));
  EXPECT_EQ(KeptInsideArea(area, {700, 550}, {200, 100}), (PixelPoint{600, 500}));
  // Too big: the top-left corner, and with it the title bar, stays on the area.
  EXPECT_EQ(KeptInsideArea(area, {-40, 500}, {900, 700}), (PixelPoint{0, 30}));
}

// The main window at 120 and 144 dpi on common laptop and office screens, with a task bar.
TEST(WindowPlacement, CentredWithinTheWorkAreaShrinkingWhatIsLarger) {
  struct Case {
    const char* name;
    PixelRect area;
    PixelSize frame, minimum;
    PixelRect placed;
  } cases[] = {
      {"fits: centred", {0, 0, 1920, 1160}, {1077, 755}, {616, 316}, {421, 202, 1077, 755}},
      {"1366 x 768 at 120 dpi: as high as the area",
       {0, 0, 1366, 728}, {1077, 755}, {616, 316}, {144, 0, 1077, 728}},
      {"1280 x 1024 at 144 dpi: as wide as the area",
       {0, 0, 1280, 984}, {1290, 905}, {736, 376}, {0, 39, 1280, 905}},
      {"work area not at the origin", {60, 30, 800, 600}, {900, 500}, {300, 200},
       {60, 80, 800, 500}},
      {"area smaller than the minimum: the corner stays on it",
       {0, 0, 400, 200}, {1077, 755}, {616, 316}, {0, 0, 616, 316}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelRect placed = CentredWithinArea(c.area, c.frame, c.minimum);
    EXPECT_EQ(placed, c.placed);
  }
}

}  // namespace
}  // namespace tessaly
