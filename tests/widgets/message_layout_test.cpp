#include "library/widgets/message_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/widgets/pixel_geometry_print.h"

namespace tessaly {
namespace {

// A font of fixed-width characters, 6 x 13 pixels, wrapped as the toolkits wrap: at blanks, and
// inside a word longer than a line. Remembers the widths it was asked for.
struct FakeText {
  static constexpr int kCharWidth = 6;
  static constexpr int kLineHeight = 13;
  std::string text;
  std::vector<int> asked;

  PixelSize operator()(int maxWidth) {
    asked.push_back(maxWidth);
    const size_t perLine = std::max(1, maxWidth / kCharWidth);
    size_t widest = 0, lines = 0, line = 0;
    auto endLine = [&] {
      widest = std::max(widest, line);
      ++lines;
      line = 0;
    };
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
      if (line > 0 && line + 1 + word.size() <= perLine) {
        line += 1 + word.size();
        continue;
      }
      if (line > 0) endLine();
      for (; word.size() > perLine; word.erase(0, perLine)) {
        line = perLine;
        endLine();
      }
      line = word.size();
    }
    endLine();
    return {static_cast<int>(widest) * kCharWidth, static_cast<int>(lines) * kLineHeight};
  }
};

struct Case {
  const char* name;
  DialogUnits units;
  PixelSize icon;
  int workArea;
  std::vector<int> captions;
  std::string text;
  // expected
  int askedWidth;
  PixelSize client;
  PixelRect iconRect;
  PixelRect textRect;
  std::vector<PixelRect> buttons;
};

// With units of 8 x 16 pixels one horizontal or vertical unit is 2 pixels: margins 14, icon gap
// 16, body gap 20, buttons at least 100 x 28 with 8 pixels of padding and 8 between them.
const Case kCases[] = {
    {"one line beside the icon is centred on it, one button centred",
     {8, 16},
     {32, 32},
     1000,
     {20},
     "Hello",
     500 - 28 - 48,
     {128, 108},
     {14, 14, 32, 32},
     {62, 23, 30, 13},
     {{14, 66, 100, 28}}},
    {"no icon; the widest caption sets every button's width and the row the window's",
     {8, 16},
     {},
     1000,
     {30, 130, 40},
     "Yes or no",
     500 - 28,
     {482, 89},
     {},
     {14, 14, 54, 13},
     {{14, 47, 146, 28}, {168, 47, 146, 28}, {322, 47, 146, 28}}},
    {"long text wraps at blanks within half the work area",
     {8, 16},
     {32, 32},
     400,
     {20},
     "aaaa bbbb cccc dddd eeee ffff",
     124,
     {190, 108},
     {14, 14, 32, 32},
     {62, 17, 114, 26},
     {{45, 66, 100, 28}}},
    {"a word longer than a line is broken; text taller than the icon starts at its top",
     {8, 16},
     {32, 32},
     400,
     {20},
     std::string(50, 'x'),
     124,
     {196, 115},
     {14, 14, 32, 32},
     {62, 14, 120, 39},
     {{48, 73, 100, 28}}},
    {"a screen too narrow for the rule still leaves a button's width for the text",
     {8, 16},
     {32, 32},
     100,
     {20},
     "Hi",
     100,
     {128, 108},
     {14, 14, 32, 32},
     {62, 23, 12, 13},
     {{14, 66, 100, 28}}},
    // Units of 5 x 13 (Tahoma 8 pt at 96 dpi): every measure rounds on its own, halves up:
    // margins 9 x 11, icon gap 10, body gap 16, buttons 63 x 23, padding 5, gap 5.
    {"dialog units round each measure",
     {5, 13},
     {32, 32},
     1000,
     {20, 20},
     "Hi",
     500 - 18 - 42,
     {149, 93},
     {9, 11, 32, 32},
     {51, 20, 12, 13},
     {{9, 59, 63, 23}, {77, 59, 63, 23}}},
    {"no buttons: no row and no gap below the text",
     {8, 16},
     {},
     1000,
     {},
     "Hi",
     500 - 28,
     {40, 41},
     {},
     {14, 14, 12, 13},
     {}},
};

TEST(MessageLayout, PlacesIconTextAndButtons) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeText text{c.text, {}};
    MessageMeasures m;
    m.units = c.units;
    m.icon = c.icon;
    m.workAreaWidth = c.workArea;
    m.captionWidths = c.captions;
    m.text = [&text](int maxWidth) { return text(maxWidth); };

    EXPECT_EQ(MessageTextWidthLimit(m), c.askedWidth);
    const MessageLayout layout = LayOutMessage(m);
    EXPECT_EQ(text.asked, std::vector<int>{c.askedWidth});
    EXPECT_EQ(layout.client, c.client);
    EXPECT_EQ(layout.icon, c.iconRect);
    EXPECT_EQ(layout.text, c.textRect);
    EXPECT_EQ(layout.buttons, c.buttons);
  }
}

// Whatever the measures, nothing overlaps and everything lies inside the client area.
TEST(MessageLayout, KeepsIconTextAndButtonsApartAndInside) {
  for (int chars : {1, 40, 400}) {
    for (int buttons : {1, 4, 12}) {
      FakeText text{std::string(chars, 'w') + " and some more words", {}};
      MessageMeasures m;
      m.units = {6, 13};
      m.icon = {48, 48};
      m.workAreaWidth = 1280;
      m.captionWidths.assign(buttons, 50);
      m.text = [&text](int w) { return text(w); };
      const MessageLayout l = LayOutMessage(m);
      SCOPED_TRACE(::testing::Message() << chars << " chars, " << buttons << " buttons");
      EXPECT_LE(l.icon.Right(), l.text.x);
      for (size_t i = 0; i < l.buttons.size(); ++i) {
        const PixelRect& b = l.buttons[i];
        EXPECT_GT(b.y, std::max(l.icon.Bottom(), l.text.Bottom()));
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.Right(), l.client.width);
        EXPECT_LT(b.Bottom(), l.client.height);
        if (i > 0) {
          EXPECT_LT(l.buttons[i - 1].Right(), b.x);
        }
      }
      EXPECT_LT(l.text.Right(), l.client.width);
      EXPECT_LE(l.text.Right(), 640);  // half the work area
    }
  }
}

}  // namespace
}  // namespace tessaly
