#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "library/widgets/dialog_units.h"

// What every native window of the library needs: UTF-16 text, the window's dots per inch, the
// fonts the windows were designed with, and GDI objects that release themselves.
namespace tessaly::win32 {

// UTF-8 <-> UTF-16: the platform backend's conversion, whose header is not installed.
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// A window's text, and setting it from UTF-8.
std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view text);

// Dots per inch of the monitor the window is on (96 without per-monitor awareness); of the
// primary screen for no window.
UINT WindowDpi(HWND window);
// A length designed at 96 dots per inch, at `dpi`.
int Scaled(int pixelsAt96, UINT dpi);

struct GdiDeleter {
  void operator()(HGDIOBJ object) const {
    if (object) DeleteObject(object);
  }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiDeleter>;

struct IconDeleter {
  void operator()(HICON icon) const {
    if (icon) DestroyIcon(icon);
  }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// One of the system's icons (IDI_ERROR and the like: ordinals, whichever character set names
// them) at `size` pixels, scaled down from a larger image where the system has one.
UniqueIcon SystemIcon(const void* id, int size);

// The font of a design: a family and a character height in pixels at 96 dpi, scaled to `dpi`,
// from the given character set; the pitch and family pick the stand-in where the family is
// missing.
UniqueFont DesignFont(const wchar_t* family, int pixelHeightAt96, UINT dpi, bool bold = false,
                      BYTE charset = DEFAULT_CHARSET,
                      BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE);
// Tahoma 8 pt, the font of the library's dialogs and of the program's main window.
UniqueFont DialogFont(UINT dpi);

// x and y of the font's dialog units.
DialogUnits AverageCharSize(HFONT font);

// The height of a one-line edit with a sunken border in the font: the font's character height and
// four border pixels above and below it (at 96 dpi).
int EditHeight(HFONT font, UINT dpi);

// The size a text takes in a font: one line, or wrapped at `maxWidth` (DT_WORDBREAK rules).
SIZE TextExtent(HFONT font, std::wstring_view text, int maxWidth = 0);
// The DrawText flags of a text wrapped at blanks and inside a word longer than a line, as a
// static control with SS_EDITCONTROL draws it; and the size such a text takes.
inline constexpr UINT kWrappedTextFormat =
    DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;
SIZE WrappedTextExtent(HFONT font, std::wstring_view text, int maxWidth);
// The size of a control's caption, one line, '&' marking the accelerator.
SIZE CaptionExtent(HFONT font, std::wstring_view caption);

// Sets the font of a window and every child it has now.
void SetFontOfAll(HWND window, HFONT font);

// The program's module: the windows of the library and of the program register their classes
// with it, and it holds the program's resources.
inline HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

// One of the system's cursors or icons (IDC_ARROW, IDI_APPLICATION), whose names are narrow
// resource numbers whatever the character set.
inline HCURSOR SystemCursor(LPCSTR id) {
  return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(id));
}
inline HICON SystemIcon(LPCSTR id) {
  return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(id));
}

}  // namespace tessaly::win32
