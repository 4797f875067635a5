#pragma once

#include <functional>
#include <vector>

#include "library/widgets/dialog_units.h"
#include "library/widgets/pixel_geometry.h"

// The message window's layout, the same for every toolkit: the toolkit measures its font, icon,
// text and captions; this rule places the icon, the message and the button row.
//
//   +-----------------------------------------------+
//   |  [icon]  message text, wrapped at blanks, a    |   margins all round
//   |          word wider than a line broken         |
//   |                                                |   body gap
//   |            [  Yes  ] [  No  ] [ Cancel ]       |   button row, centred
//   +-----------------------------------------------+
//
// Metrics in dialog units of the window's font (a horizontal unit is a quarter of the average
// character width, a vertical one an eighth of the character height), after the Windows dialog
// guidelines: 7-unit margins, 50 x 14 buttons 4 units apart.
namespace tessaly {

inline constexpr int kMessageMarginX = 7;        // left and right client edges
inline constexpr int kMessageMarginY = 7;        // top edge, and below the buttons
inline constexpr int kMessageIconGap = 8;        // icon to text
inline constexpr int kMessageBodyGap = 10;       // lower of icon and text to the button row
inline constexpr int kMessageButtonWidth = 50;   // least button width
inline constexpr int kMessageButtonHeight = 14;  // button height
inline constexpr int kMessageButtonPadding = 4;  // caption to button edge, on each side
inline constexpr int kMessageButtonGap = 4;      // between neighbouring buttons

// The message wrapped into lines of at most `maxWidth` pixels, at blanks where it can be and
// inside a word that does not fit on a line: the width of its widest line and its height.
using MessageTextMeasure = std::function<PixelSize(int maxWidth)>;

struct MessageMeasures {
  DialogUnits units;               // of the window's font
  PixelSize icon;                  // 0 x 0 for a message without icon
  int workAreaWidth = 0;           // of the screen the window shows on
  std::vector<int> captionWidths;  // of each button's caption, in button order
  MessageTextMeasure text;
};

// Rectangles in client coordinates.
struct MessageLayout {
  PixelSize client;
  PixelRect icon;  // empty without icon
  PixelRect text;
  std::vector<PixelRect> buttons;  // in button order
};

// The widest a line of the message may be: the icon, the text and the side margins together take
// at most half the work area, so that even a long message leaves the window beside it visible.
// Never less than a button's least width, however narrow the screen.
int MessageTextWidthLimit(const MessageMeasures& measures);

// The text sits beside the icon's top, or centred on the icon when it is the lower of the two.
// Every button is as wide as the widest caption needs (at least the least width); the row is
// centred in the window, which is as wide as the wider of body and row.
MessageLayout LayOutMessage(const MessageMeasures& measures);

}  // namespace tessaly
