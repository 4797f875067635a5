#include "library/widgets/win32/win32_ui.h"

#include "platform/win32/wide.h"

namespace tessaly::win32 {

std::wstring Wide(std::string_view utf8) {
  return platform::win32::Widen(utf8);
}

std::string Narrow(std::wstring_view wide) {
  return platform::win32::Narrow(wide);
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return Narrow(text);
}

void SetWindowTextUtf8(HWND window, std::string_view text) {
  SetWindowTextW(window, Wide(text).c_str());
}

UINT WindowDpi(HWND window) {
  // GetDpiForWindow exists from Windows 10 1607; older systems answer for the whole screen.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (window && getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

int Scaled(int pixelsAt96, UINT dpi) {
  return MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

UniqueIcon SystemIcon(const void* id, int size) {
  const auto* name = static_cast<const wchar_t*>(id);
  // LoadIconWithScaleDown exists from Windows Vista; the import libraries do not all name it.
  using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto scaleDown = reinterpret_cast<LoadIconWithScaleDownFn>(reinterpret_cast<void*>(
      GetProcAddress(LoadLibraryW(L"comctl32.dll"), "LoadIconWithScaleDown")));
  HICON icon = nullptr;
  if (scaleDown && SUCCEEDED(scaleDown(nullptr, name, size, size, &icon))) return UniqueIcon(icon);
  return UniqueIcon(
      static_cast<HICON>(LoadImageW(nullptr, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

UniqueFont DesignFont(const wchar_t* family, int pixelHeightAt96, UINT dpi, bool bold, BYTE charset,
                      BYTE pitchAndFamily) {
  return UniqueFont(CreateFontW(-Scaled(pixelHeightAt96, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                                FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, pitchAndFamily, family));
}

UniqueFont DialogFont(UINT dpi) {
  // 8 points at 96 dpi: a character height of 11 pixels.
  return DesignFont(L"Tahoma", 11, dpi);
}

DialogUnits AverageCharSize(HFONT font) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, kAverageWidthLetters, 52, &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {size.cx / 52, static_cast<int>(metrics.tmHeight)};
}

int EditHeight(HFONT font, UINT dpi) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return static_cast<int>(metrics.tmHeight) + Scaled(8, dpi);
}

namespace {

SIZE DrawnExtent(HFONT font, std::wstring_view text, int maxWidth, UINT format) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, maxWidth > 0 ? maxWidth : 0, 0};
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

SIZE TextExtent(HFONT font, std::wstring_view text, int maxWidth) {
  UINT format = DT_NOPREFIX | DT_EXPANDTABS;
  format |= maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
  return DrawnExtent(font, text, maxWidth, format);
}

SIZE WrappedTextExtent(HFONT font, std::wstring_view text, int maxWidth) {
  return DrawnExtent(font, text, maxWidth, kWrappedTextFormat);
}

SIZE CaptionExtent(HFONT font, std::wstring_view caption) {
  return DrawnExtent(font, caption, 0, DT_SINGLELINE);
}

void SetFontOfAll(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EnumChildWindows(
      window,
      [](HWND child, LPARAM f) -> BOOL {
        SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(f), FALSE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(font));
}

}  // namespace tessaly::win32
