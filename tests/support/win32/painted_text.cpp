/*
 * Checks what a control really shows by comparing two bitmaps of its client size: one copied from
 * the screen, one drawn with DrawTextW. Both are read into row-by-row pixel lists, from which come
 * the count of unlike pixels and the outermost ink columns. WaitForPaintedText repeats that
 * comparison while pumping messages, until the pictures match or time runs out. EditTextSpan takes
 * no picture: it asks an edit control by messages where its text lies.
 */
#include "tests/support/win32/painted_text.h"

#include <cstdint>
#include <vector>

namespace tessaly::testing {

namespace {

using Pixels = std::vector<std::uint32_t>;

// In a DIB the bytes are blue, green, red; COLORREF holds red first.
std::uint32_t AsPixel(COLORREF colour) {
  // RGB(0x12, 0x34, 0x56) is the COLORREF 0x563412 and becomes 0x123456, the form Canvas::Pixel
  // returns, so the two can be compared directly.
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Goes column by column from the left and leaves a column at its first ink pixel. Ink in columns 3
// and 7 only gives first 3 and last 7; a blank picture leaves both at -1.
void InkColumns(const Pixels& pixels, int width, int height, std::uint32_t background, int& first,
                int& last) {
  first = last = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (pixels[static_cast<std::size_t>(y) * width + x] != background) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
}

// Pixels go in row by row, the y * width + x order that InkColumns indexes by.
Pixels Read(const Canvas& canvas) {
  Pixels pixels;
  pixels.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.Pixel(x, y));
  return pixels;
}

}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down. Row 0 is then first in memory, and at 32 bits a
  // row has no padding, which is what Pixel's indexing relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  bitmap_ =
      CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
  old_ = SelectObject(dc_, bitmap_);
}

Canvas::~Canvas() {
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

std::uint32_t Canvas::Pixel(int x, int y) const {
  // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  // The unused fourth byte is left out.
  return bits_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
}

std::ostream& operator<<(std::ostream& out, const TextSpan& s) {
  return out << "text " << s.firstLeft << ".." << s.lastRight << " in " << s.areaLeft << ".."
             << s.areaRight;
}

TextSpan EditTextSpan(HWND edit) {
  RECT area{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const int length = GetWindowTextLengthW(edit);
  // One unit more than the text, for the terminator GetWindowTextW writes; the resize below drops
  // it.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  if (text.empty()) return {area.left, area.right, area.left, area.left};
  const auto left = [&](std::size_t i) {
    // The x position is a signed 16-bit value: text scrolled out to the left gives 0xFFFB, which
    // must read as -5 and not 65531.
    return static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, i, 0)));
  };
  HDC dc = GetDC(edit);
  // A DC from GetDC does not carry the edit's font, so it is selected before measuring.
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  SIZE advance{};
  GetTextExtentPoint32W(dc, text.c_str() + text.size() - 1, 1, &advance);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  // EM_POSFROMCHAR gives only a character's left edge: a last character at 40 with an advance of 7
  // ends at 47.
  return {area.left, area.right, left(0), left(text.size() - 1) + advance.cx};
}

PaintComparison ComparePaintedText(HWND control, const std::wstring& text, HFONT font,
                                   const TextPicture& picture) {
  PaintComparison result;
  RECT client{};
  GetClientRect(control, &client);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  result.width = client.right;
  result.height = client.bottom;
  // With no area there is nothing to compare. `differing` is still 0 here, so a caller must also
  // look at `width` before taking it for a match.
  if (result.width <= 0 || result.height <= 0) return result;

  Canvas shown(result.width, result.height);
  HDC screen = GetDC(nullptr);
  // Copies from the screen itself, so another window lying over the control would be captured too.
  BitBlt(shown.Dc(), 0, 0, result.width, result.height, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);

  Canvas expected(result.width, result.height);
  HBRUSH brush = CreateSolidBrush(picture.background);
  FillRect(expected.Dc(), &client, brush);
  DeleteObject(brush);
  const HGDIOBJ oldFont = SelectObject(expected.Dc(), font);
  SetTextColor(expected.Dc(), picture.text);
  SetBkColor(expected.Dc(), picture.background);
  RECT area = client;
  DrawTextW(expected.Dc(), text.c_str(), static_cast<int>(text.size()), &area, picture.format);
  // DT_CALCRECT draws nothing and changes the rectangle to the text's size, hence a separate copy
  // of the client area.
  RECT measured = client;
  DrawTextW(expected.Dc(), text.c_str(), static_cast<int>(text.size()), &measured,
            picture.format | DT_CALCRECT);
  result.textWidth = measured.right - measured.left;
  SelectObject(expected.Dc(), oldFont);

  const Pixels got = Read(shown), want = Read(expected);
  for (std::size_t i = 0; i < got.size(); ++i) result.differing += got[i] != want[i];
  const std::uint32_t background = AsPixel(picture.background);
  InkColumns(got, result.width, result.height, background, result.firstInk, result.lastInk);
  InkColumns(want, result.width, result.height, background, result.expectedFirstInk,
             result.expectedLastInk);
  return result;
}

PaintComparison WaitForPaintedText(HWND control, const std::wstring& text, HFONT font,
                                   const TextPicture& picture,
                                   std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The control's own process may be this one: its paints are made here.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const PaintComparison now = ComparePaintedText(control, text, font, picture);
    // The clock is looked at only after a comparison, so even a zero timeout compares once.
    if ((now.differing == 0 && now.width > 0) || std::chrono::steady_clock::now() >= end)
      return now;
    Sleep(50);
  }
}

}  // namespace tessaly::testing
