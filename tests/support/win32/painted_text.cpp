#include "tests/support/win32/painted_text.h"

#include <cstdint>
#include <vector>

namespace tessaly::testing {

namespace {

using Pixels = std::vector<std::uint32_t>;

// A top-down 32-bit bitmap selected into a memory DC, its pixels readable in place.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  Pixels Read() const {
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits_);
    Pixels pixels(p, p + static_cast<std::size_t>(width_) * height_);
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;  // the unused byte
    return pixels;
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// In a DIB the bytes are blue, green, red; COLORREF holds red first.
std::uint32_t AsPixel(COLORREF colour) {
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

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

}  // namespace

PaintComparison ComparePaintedText(HWND control, const std::wstring& text, HFONT font,
                                   const TextPicture& picture) {
  PaintComparison result;
  RECT client{};
  GetClientRect(control, &client);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  result.width = client.right;
  result.height = client.bottom;
  if (result.width <= 0 || result.height <= 0) return result;

  Canvas shown(result.width, result.height);
  HDC screen = GetDC(nullptr);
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
  SelectObject(expected.Dc(), oldFont);

  const Pixels got = shown.Read(), want = expected.Read();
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
    if ((now.differing == 0 && now.width > 0) || std::chrono::steady_clock::now() >= end)
      return now;
    Sleep(50);
  }
}

}  // namespace tessaly::testing
