#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

// What a control shows on the screen against what it should show: its client area captured from
// the screen, pixel by pixel, beside the expected text drawn by the system into a bitmap of the
// same size, in the same font and colours.
namespace tessaly::testing {

// A top-down 32-bit bitmap selected into a memory DC, its pixels readable in place.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const;

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// Where an edit's text lies against its formatting rectangle (EM_GETRECT): the first glyph's
// left edge and the last one's right end (its place and its advance in the edit's font).
struct TextSpan {
  int areaLeft = 0, areaRight = 0, firstLeft = 0, lastRight = 0;
};
std::ostream& operator<<(std::ostream& out, const TextSpan& s);
TextSpan EditTextSpan(HWND edit);

struct TextPicture {
  UINT format = DT_LEFT | DT_NOPREFIX;  // DrawTextW's, as the control draws
  COLORREF text = 0;
  COLORREF background = 0;
};

struct PaintComparison {
  int width = 0, height = 0;
  int differing = 0;  // pixels unlike the expected picture
  // The first and last columns with ink (pixels unlike the background), -1 when there is none:
  // on the screen and in the expected picture.
  int firstInk = -1, lastInk = -1;
  int expectedFirstInk = -1, expectedLastInk = -1;
  // How wide the text is in its font: a control narrower than that loses the same glyphs in
  // both pictures, which only this shows.
  int textWidth = 0;
};

// Compares once.
PaintComparison ComparePaintedText(HWND control, const std::wstring& text, HFONT font,
                                   const TextPicture& picture);

// Compares until the screen shows the expected picture (painting may follow a while after a
// change) or the time is up; the last comparison.
PaintComparison WaitForPaintedText(HWND control, const std::wstring& text, HFONT font,
                                   const TextPicture& picture,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace tessaly::testing
