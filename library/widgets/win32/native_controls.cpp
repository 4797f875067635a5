#include "library/widgets/win32/native_controls.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/errors.h"
#include "library/widgets/xpm_image.h"

namespace tessaly::win32 {

namespace {

constexpr wchar_t kPanelClass[] = L"TessalyPanel";
constexpr wchar_t kSpeedButtonClass[] = L"TessalySpeedButton";
constexpr UINT_PTR kRepeatTimer = 1;

void RegisterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = DefWindowProcW;
    panel.hInstance = Instance();
    panel.hCursor = SystemCursor(IDC_ARROW);
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);
  });
}

RECT PlaceInParent(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Whether the window and every parent up to its top-level window takes input.
bool EnabledWithParents(HWND window) {
  for (HWND w = window; w; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    if (!IsWindowEnabled(w)) return false;
  }
  return true;
}

bool IsStaticControl(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return _wcsicmp(name, L"Static") == 0;
}

UINT KeepFocusMessage() {
  static const UINT message = RegisterWindowMessageW(L"TessalyNumericEditKeepFocus");
  return message;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Glyph

Glyph::Glyph(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  if (width_ <= 0 || height_ <= 0 ||
      pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
    *this = Glyph();
  }
}

Glyph Glyph::FromXpm(std::string_view xpm) {
  XpmImage image = ReadXpm(xpm);
  return Glyph(image.width, image.height, std::move(image.pixels));
}

Glyph Glyph::FromBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return {};
  const int width = info.bmWidth, height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  HDC dc = GetDC(nullptr);
  const int rows =
      GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  if (rows != height) return {};
  const std::uint32_t clear = pixels[static_cast<size_t>(height - 1) * width] & 0xFFFFFF;
  for (std::uint32_t& p : pixels) p = (p & 0xFFFFFF) == clear ? 0 : (0xFF000000u | (p & 0xFFFFFF));
  return Glyph(width, height, std::move(pixels));
}

std::uint32_t Glyph::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

Glyph Glyph::Part(int count, int index) const {
  if (count <= 1 || Empty()) return *this;
  const int width = width_ / count;
  std::vector<std::uint32_t> part;
  part.reserve(static_cast<size_t>(width) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width; ++x) part.push_back(Pixel(index * width + x, y));
  return Glyph(width, height_, std::move(part));
}

void Glyph::Draw(HDC dc, int x, int y, COLORREF textColour, int scale) const {
  for (int row = 0; row < height_; ++row) {
    for (int column = 0; column < width_; ++column) {
      const std::uint32_t p = Pixel(column, row);
      if ((p >> 24) == 0) continue;
      const COLORREF colour =
          (p & 0xFFFFFF) == 0 ? textColour : RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          SetPixelV(dc, x + column * scale + dx, y + row * scale + dy, colour);
    }
  }
}

int Glyph::ScaleFor(int width, int height) const {
  if (Empty()) return 1;
  const double larger =
      std::min(static_cast<double>(width) / width_, static_cast<double>(height) / height_);
  return std::max(1, static_cast<int>(std::lround(larger)));
}

// ---------------------------------------------------------------------------------------------
// SpeedButton

SpeedButton::SpeedButton(HWND parent, std::string_view hint, int tag) : hint_(hint), tag_(tag) {
  RegisterClasses();
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW button{};
    button.cbSize = sizeof(button);
    button.lpfnWndProc = &SpeedButton::Proc;
    button.hInstance = Instance();
    button.hCursor = SystemCursor(IDC_ARROW);
    button.lpszClassName = kSpeedButtonClass;
    RegisterClassExW(&button);
  });
  window_ = CreateWindowExW(0, kSpeedButtonClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                            nullptr, Instance(), this);
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, Instance(), nullptr);
  std::wstring text = Wide(hint_);
  TTTOOLINFOW tool{};
  // The size every version of the common controls takes.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = parent;
  tool.uId = reinterpret_cast<UINT_PTR>(window_);
  tool.lpszText = text.data();
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

SpeedButton::~SpeedButton() {
  if (tip_) DestroyWindow(tip_);
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void SpeedButton::SetGlyph(const Glyph& glyph, int numGlyphs) {
  glyph_ = glyph;
  num_glyphs_ = numGlyphs;
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void SpeedButton::SetBounds(int left, int top, int width, int height) {
  if (window_)
    SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SpeedButton::SetRepeat(UINT delayMs, UINT intervalMs) {
  repeat_delay_ = delayMs;
  repeat_interval_ = intervalMs;
}

LRESULT CALLBACK SpeedButton::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // Known before CreateWindowExW returns it: the messages of the creation need it.
    static_cast<SpeedButton*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<SpeedButton*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Gone with its parent before the object.
    self->window_ = nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT SpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    // The button never takes the focus: the edit it serves keeps it.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pointer_ = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      SetCapture(window_);
      pressed_ = true;
      InvalidateRect(window_, nullptr, FALSE);
      Click();
      SetTimer(window_, kRepeatTimer, repeat_delay_, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) break;
      if (pressed_ && PointerInside()) Click();
      if (pressed_) SetTimer(window_, kRepeatTimer, repeat_interval_, nullptr);
      return 0;
    case WM_MOUSEMOVE:
      pointer_ = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (pressed_) InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      if (pressed_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      pressed_ = false;
      KillTimer(window_, kRepeatTimer);
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool SpeedButton::PointerInside() const {
  RECT r{};
  GetClientRect(window_, &r);
  return PtInRect(&r, pointer_) != FALSE;
}

void SpeedButton::Click() {
  if (OnClick) OnClick();
}

void SpeedButton::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT r{};
  GetClientRect(window_, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  const bool down = pressed_ && PointerInside();
  if (down) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  const bool enabled = EnabledWithParents(window_);
  // The second picture, where there is one, shows the disabled button; else the first, greyed.
  const Glyph picture = glyph_.Part(num_glyphs_, enabled || num_glyphs_ < 2 ? 0 : 1);
  const COLORREF colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int shift = down ? 1 : 0;
  const int scale = picture.ScaleFor(r.right, r.bottom);
  picture.Draw(dc, (r.right - picture.Width() * scale) / 2 + shift,
               (r.bottom - picture.Height() * scale) / 2 + shift, colour, scale);
  EndPaint(window_, &paint);
}

// ---------------------------------------------------------------------------------------------
// PanelWindow

PanelWindow::PanelWindow(HWND over) : over_(over) {
  RegisterClasses();
  const bool child = (GetWindowLongW(over, GWL_STYLE) & WS_CHILD) != 0;
  const DWORD style = (child ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  window_ =
      CreateWindowExW(child ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPanelClass, L"", style, 0,
                      0, 0, 0, child ? GetParent(over) : over, nullptr, Instance(), nullptr);
}

PanelWindow::~PanelWindow() {
  buttons_.clear();
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void PanelWindow::SetBounds(int left, int top, int width, int height) {
  if (!window_ || !IsWindow(window_) || !IsWindow(over_)) return;
  RECT overRect{};
  GetWindowRect(over_, &overRect);
  POINT at{overRect.left + left, overRect.top + top};
  MapWindowPoints(HWND_DESKTOP, GetAncestor(window_, GA_PARENT), &at, 1);
  // Right above the other window, whatever lies above that, and above the label made just before
  // it: a screen reader names an edit by the window just before it, which must stay the label.
  const auto before = [this](HWND w) {
    HWND previous = GetWindow(w, GW_HWNDPREV);
    return previous == window_ ? GetWindow(window_, GW_HWNDPREV) : previous;
  };
  HWND above = before(over_);
  if (above && IsStaticControl(above)) above = before(above);
  const bool child = (GetWindowLongW(window_, GWL_STYLE) & WS_CHILD) != 0;
  const bool shown = (GetWindowLongW(over_, GWL_STYLE) & WS_VISIBLE) != 0;
  UINT flags = SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (!child) flags |= SWP_NOZORDER;  // an owned window stays above its owner anyway
  SetWindowPos(window_, above ? above : HWND_TOP, at.x, at.y, width, height, flags);
  EnableWindow(window_, IsWindowEnabled(over_));
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

SpeedButton* PanelWindow::AddButton(std::unique_ptr<SpeedButton> button) {
  buttons_.push_back(std::move(button));
  return buttons_.back().get();
}

// ---------------------------------------------------------------------------------------------
// NumericEditWindow

NumericEditWindow::NumericEditWindow(std::unique_ptr<IntegerEditModel> model, HWND parent)
    : model_(std::move(model)) {
  RegisterClasses();
  // Clipped around its children and siblings: a spinner's buttons lie over it.
  const DWORD style = (parent ? WS_CHILD | WS_VISIBLE | WS_TABSTOP : WS_POPUP) | ES_AUTOHSCROLL |
                      WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, 0, 0, 0, 0, parent, nullptr,
                          Instance(), nullptr);
  if (!edit_) throw Error("TEditInteger.Create - the edit window cannot be created");
  dpi_ = WindowDpi(edit_);
  SetWindowSubclass(edit_, &EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
  model_->SetView(this);
  model_->OnValueChange = [this](std::int64_t was, std::int64_t now) {
    RaiseValueChange(was, now);
  };
  model_->OnValidate = [this](std::int64_t value, bool& ok) { RaiseValidate(value, ok); };
  // The height follows the font the control is created with, as the platform sizes an edit to
  // its font: the character height and four times the sunken border's edge.
  ApplyFont(false, kFontSize);
  MaxLengthChanged(model_->MaxLength());
  ShowText(model_->Text(), 0, 0);
  TEXTMETRICW metrics{};
  HDC dc = GetDC(edit_);
  const HGDIOBJ old = SelectObject(dc, font_.get());
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(edit_, dc);
  const int height = metrics.tmHeight + 4 * GetSystemMetrics(SM_CYEDGE);
  SetWindowPos(edit_, nullptr, 0, 0, 42, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

NumericEditWindow::~NumericEditWindow() {
  model_->SetView(nullptr);
  if (edit_) {
    RemoveWindowSubclass(edit_, &EditProc, 0);
    DestroyWindow(edit_);
  }
}

void NumericEditWindow::DesktopBeep() {
  MessageBeep(MB_ICONWARNING);
}

RECT NumericEditWindow::Bounds() const {
  return PlaceInParent(edit_);
}

void NumericEditWindow::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(edit_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int NumericEditWindow::Width() const {
  const RECT r = Bounds();
  return r.right - r.left;
}

int NumericEditWindow::Height() const {
  const RECT r = Bounds();
  return r.bottom - r.top;
}

bool NumericEditWindow::ReadOnly() const {
  return (GetWindowLongW(edit_, GWL_STYLE) & ES_READONLY) != 0;
}

void NumericEditWindow::SetReadOnly(bool AReadOnly) {
  SendMessageW(edit_, EM_SETREADONLY, AReadOnly, 0);
}

void NumericEditWindow::ApplyFont(bool bold, int size) {
  // A system without Courier New gets another fixed-pitch font, so that digits stay aligned.
  font_ = DesignFont(L"Courier New", MulDiv(size, 96, 72), dpi_, bold, ANSI_CHARSET,
                     FIXED_PITCH | FF_MODERN);
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
  // The edit takes its margins from the font; a spinner then widens the right one for its
  // buttons (Resized), which the width for the digits must not count.
  const DWORD margins = static_cast<DWORD>(SendMessageW(edit_, EM_GETMARGINS, 0, 0));
  font_margins_ = LOWORD(margins) + HIWORD(margins);
  Resized();
}

int NumericEditWindow::DigitsWidth(int n) const {
  const std::wstring digits(static_cast<size_t>(n > 0 ? n : 0), L'0');
  HDC dc = GetDC(edit_);
  const HGDIOBJ old = SelectObject(dc, font_.get());
  SIZE size{};
  GetTextExtentPoint32W(dc, digits.c_str(), static_cast<int>(digits.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(edit_, dc);
  return size.cx;
}

void NumericEditWindow::RaiseValueChange(std::int64_t, std::int64_t) {}

void NumericEditWindow::Apply(const std::function<void()>& step) {
  model_->ReadOnly = ReadOnly();
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  model_->SetSelection(static_cast<int>(start), static_cast<int>(end - start));
  try {
    step();
  } catch (const Error& e) {
    // A user's action has no caller to take the error; it goes to the debugger's output, the
    // field keeps the state the rules left it in.
    OutputDebugStringW((Wide(e.what()) + L"\n").c_str());
  }
}

void NumericEditWindow::ShowText(const std::string& text, int selStart, int selLength) {
  showing_ = true;
  const std::wstring shown = Wide(text);
  if (Wide(WindowText(edit_)) != shown) SetWindowTextW(edit_, shown.c_str());
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(selStart),
               static_cast<LPARAM>(selStart + selLength));
  showing_ = false;
}

void NumericEditWindow::MaxLengthChanged(int maxLength) {
  // 0 sets the system's largest limit, as no limit.
  SendMessageW(edit_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength > 0 ? maxLength : 0), 0);
}

void NumericEditWindow::FitWidth(int maxChars) {
  // The digits alone would be the client area's width: the sunken border and the margins the
  // edit keeps inside it come on top, or the first digit scrolls out of sight.
  RECT frame{};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(edit_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(edit_, GWL_EXSTYLE)));
  const int width = DigitsWidth(maxChars + 1) + (frame.right - frame.left) + font_margins_;
  SetWindowPos(edit_, nullptr, 0, 0, width, Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NumericEditWindow::KeepFocus() {
  // Not while the focus is still on its way elsewhere.
  PostMessageW(edit_, KeepFocusMessage(), 0, 0);
}

bool NumericEditWindow::InSameWindow(HWND other) const {
  return other && GetAncestor(other, GA_ROOT) == GetAncestor(edit_, GA_ROOT);
}

LRESULT CALLBACK NumericEditWindow::EditProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* edit = reinterpret_cast<NumericEditWindow*>(self);
  if (message == WM_NCDESTROY) {
    // Gone with its parent before the object.
    RemoveWindowSubclass(window, &EditProc, 0);
    edit->edit_ = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return edit->HandleMessage(message, wParam, lParam);
}

LRESULT NumericEditWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto base = [&] { return DefSubclassProc(edit_, message, wParam, lParam); };
  if (message == KeepFocusMessage()) {
    SetFocus(edit_);
    return 0;
  }
  switch (message) {
    case WM_KEYDOWN:
      if (KeyDown(wParam)) return 0;
      break;
    case WM_CHAR:
      Typed(wParam);
      return 0;
    case WM_PASTE:
      PasteClipboard();
      return 0;
    case WM_CUT:
      CutSelection();
      return 0;
    case WM_CLEAR:
      Apply([&] { model_->DeleteSelection(); });
      return 0;
    // Undoing would bring back texts the rules have already replaced.
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
      return FALSE;
    case WM_SETTEXT:
      if (showing_) break;
      TextChangedOutside(Narrow(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
      return Wide(WindowText(edit_)) == Wide(model_->Text());
    case EM_REPLACESEL:
      if (showing_) break;
      {
        std::wstring text = Wide(WindowText(edit_));
        DWORD start = 0, end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        text.replace(start, end - start, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        TextChangedOutside(Narrow(text));
      }
      return 0;
    case WM_SETFOCUS: {
      const LRESULT result = base();
      // Focus that comes back with the whole window is no entry into a field never left.
      if (!entered_ || InSameWindow(reinterpret_cast<HWND>(wParam))) {
        entered_ = true;
        Apply([&] { model_->Enter(); });
      }
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = base();
      // Focus that goes with the whole window (another window, a menu) is no exit either.
      if (entered_ && InSameWindow(reinterpret_cast<HWND>(wParam))) {
        bool leave = true;
        Apply([&] { leave = model_->Exit(); });
        if (leave) entered_ = false;
      }
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = base();
      if (GetFocus() == edit_) Apply([&] { model_->Click(); });
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = base();
      Resized();
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = base();
      Resized();
      return result;
    }
    default:
      break;
  }
  return base();
}

bool NumericEditWindow::KeyDown(WPARAM key) {
  swallow_chars_ = false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (key == VK_INSERT && shift && !ctrl) {
    PasteClipboard();
    return true;
  }
  if (key == VK_DELETE && shift && !ctrl) {
    CutSelection();
    return true;
  }
  // The window's own shortcuts (copy, select all and the rest) arrive as characters; the keys of
  // the dialog move the focus or close it.
  if (ctrl && key != VK_UP && key != VK_DOWN) return false;
  if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return false;
  using Key = IntegerEditModel::Key;
  Key k = Key::Other;
  if (key == VK_UP) k = Key::Up;
  if (key == VK_DOWN) k = Key::Down;
  if (key == VK_DELETE) k = Key::Delete;
  bool swallowed = false;
  Apply([&] { swallowed = model_->KeyDown(k); });
  swallow_chars_ = swallowed;
  return swallowed;
}

void NumericEditWindow::Typed(WPARAM code) {
  if (swallow_chars_) return;
  switch (code) {
    case 0x03:  // Ctrl+C
      SendMessageW(edit_, WM_COPY, 0, 0);
      return;
    case 0x01:  // Ctrl+A
      Apply([&] { model_->SelectAll(); });
      return;
    case 0x16:  // Ctrl+V
      PasteClipboard();
      return;
    case 0x18:  // Ctrl+X
      CutSelection();
      return;
    case 0x08:  // Backspace
      Apply([&] { model_->KeyPress(8); });
      return;
    default:
      break;
  }
  // Other control characters (Tab, Enter, Escape, Ctrl+Z, Ctrl+Backspace) change nothing.
  if (code < 0x20 || code == 0x7F) return;
  Apply([&] { model_->KeyPress(static_cast<char32_t>(code)); });
}

void NumericEditWindow::PasteClipboard() {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(edit_)) return;
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  const std::string utf8 = Narrow(text);
  Apply([&] { model_->Paste(utf8); });
}

void NumericEditWindow::CutSelection() {
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start == end || ReadOnly()) return;
  SendMessageW(edit_, WM_COPY, 0, 0);
  Apply([&] { model_->DeleteSelection(); });
}

void NumericEditWindow::TextChangedOutside(const std::string& text) {
  if (text == model_->Text()) return;
  if (model_->Accepts(text)) {
    Apply([&] { model_->SetText(text); });
  } else if (model_->BeepBadKeys) {
    BadKeyBeep();
  }
}

}  // namespace tessaly::win32
