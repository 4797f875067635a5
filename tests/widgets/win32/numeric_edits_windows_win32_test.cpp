// The native numeric edits under Wine on an X server with a window manager, driven by keyboard
// and mouse input as a user makes it (SendInput) and read back from the windows; the cases shared
// with the Qt tests come from tests/widgets/numeric_edit_cases.h.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "library/widgets/edit_spinner.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/win32/clipboard_text.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/painted_text.h"
#include "tests/widgets/numeric_edit_cases.h"

namespace tessaly {

namespace testing {
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}
}  // namespace testing

namespace {

using testing::Box;
using testing::ClipboardText;
using testing::PumpUntil;
using Changes = std::vector<std::pair<std::int64_t, std::int64_t>>;

int g_beeps = 0;
void CountBeep() {
  ++g_beeps;
}

void Pump(int rounds = 5) {
  PumpUntil([&] { return --rounds < 0; });
}

// Input as the user makes it: SendInput puts keys and clicks into the system's input queue, from
// which they reach the focused window and the window under the pointer.
void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Pump();
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  if (vk == VK_UP || vk == VK_DOWN || vk == VK_DELETE || vk == VK_INSERT || vk == VK_HOME ||
      vk == VK_END)
    input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  return input;
}

// A key, with Ctrl or Shift held around it.
void Key(WORD vk, WORD modifier = 0) {
  std::vector<INPUT> inputs;
  if (modifier) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(vk, false));
  inputs.push_back(KeyInput(vk, true));
  if (modifier) inputs.push_back(KeyInput(modifier, true));
  Send(std::move(inputs));
}

// Characters as typed.
void Type(std::string_view text) {
  for (const char c : text) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    Send({down, up});
  }
}

// The left mouse button at a point of a window's client area.
void Mouse(HWND window, POINT at, DWORD flags) {
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  Send({input});
}

void ClickCentre(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  const POINT centre{r.right / 2, r.bottom / 2};
  Mouse(window, centre, MOUSEEVENTF_LEFTDOWN);
  Mouse(window, centre, MOUSEEVENTF_LEFTUP);
}

void SetClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* p = static_cast<wchar_t*>(GlobalLock(memory));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, p);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

std::pair<int, int> Selection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

// A window's place relative to another window's top-left corner.
Box BoxIn(HWND window, HWND reference) {
  RECT r{}, origin{};
  GetWindowRect(window, &r);
  GetWindowRect(reference, &origin);
  return {r.left - origin.left, r.top - origin.top, r.right - r.left, r.bottom - r.top};
}

// Each column as '#' where it holds a pixel other than the one at the top-left corner.
std::string InkColumns(const testing::Canvas& image) {
  std::string ink(static_cast<size_t>(image.Width()), '.');
  const std::uint32_t background = image.Pixel(0, 0);
  for (int x = 0; x < image.Width(); ++x)
    for (int y = 0; y < image.Height(); ++y)
      if (image.Pixel(x, y) != background) ink[x] = '#';
  return ink;
}

// The columns of an edit's text area that the screen shows ink in, and those its text makes
// drawn unscrolled at the left of that area, in the edit's font and colours.
std::pair<std::string, std::string> ShownAndWholeInk(HWND edit) {
  RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT client{}, area{};
  GetClientRect(edit, &client);
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  testing::Canvas shown(client.right, client.bottom), whole(client.right, client.bottom);
  HDC screen = GetDC(edit);
  BitBlt(shown.Dc(), 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
  ReleaseDC(edit, screen);
  const std::uint32_t background = shown.Pixel(0, 0);
  const HBRUSH brush =
      CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
  FillRect(whole.Dc(), &client, brush);
  DeleteObject(brush);
  SelectObject(whole.Dc(), reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  SetBkMode(whole.Dc(), TRANSPARENT);
  SetTextColor(whole.Dc(), GetSysColor(COLOR_WINDOWTEXT));
  const std::wstring text = win32::Wide(win32::WindowText(edit));
  TextOutW(whole.Dc(), area.left, area.top, text.c_str(), static_cast<int>(text.size()));
  // Only the text area: a spinner's buttons lie over the right margin.
  const auto inArea = [&](const std::string& ink) {
    return ink.substr(static_cast<size_t>(area.left), static_cast<size_t>(area.right - area.left));
  };
  return {inArea(InkColumns(shown)), inArea(InkColumns(whole))};
}

// A plain window that, as a dialog does, gives the focus back to the control that had it when
// the window is activated again.
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr wchar_t kSaved[] = L"TessalyTestFocus";
  if (message == WM_ACTIVATE) {
    if (LOWORD(wParam) == WA_INACTIVE) {
      if (IsChild(window, GetFocus())) SetPropW(window, kSaved, GetFocus());
    } else if (auto saved = static_cast<HWND>(GetPropW(window, kSaved)); IsChild(window, saved)) {
      SetFocus(saved);
      return 0;
    }
  }
  if (message == WM_NCDESTROY) RemovePropW(window, kSaved);
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeForm() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &FormProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = win32::SystemCursor(IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TessalyNumericEditsTest";
    return RegisterClassExW(&windowClass) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"TessalyNumericEditsTest", L"Numeric edits",
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100, 400, 200, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A window holding the control under test and a second field to move the focus to.
template <typename Edit>
class Form {
 public:
  Form() : window(MakeForm()) {
    edit = std::make_unique<Edit>(window);
    edit->SetBounds(10, 10, edit->Width(), edit->Height());
    other = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10,
                            100, 100, 24, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    edit->SetOnValueChange([this](TEditInteger* sender, std::int64_t was, std::int64_t now) {
      EXPECT_EQ(sender, edit.get());
      changes.emplace_back(was, now);
    });
  }
  ~Form() {
    edit.reset();
    DestroyWindow(window);
    Pump();
  }
  // Shown and active, with the focus outside the control.
  bool Show() {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    if (!PumpUntil([&] { return GetForegroundWindow() == window; })) return false;
    Leave();
    return GetFocus() == other;
  }
  void Focus() {
    SetFocus(edit->Handle());
    Pump();
  }
  void Leave() {
    SetFocus(other);
    Pump();
  }
  std::string Shown() const { return win32::WindowText(edit->Handle()); }

  HWND window;
  std::unique_ptr<Edit> edit;
  HWND other;
  Changes changes;
};

class NumericEdits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TEditInteger::SetBeepFunction(&CountBeep); }
  void SetUp() override { g_beeps = 0; }
};

// ---------------------------------------------------------------------------------------------
// TEditInteger

TEST_F(NumericEdits, NewControlAndItsWidth) {
  Form<TEditInteger> form;
  TEditInteger& edit = *form.edit;
  EXPECT_EQ(form.Shown(), "    0");
  EXPECT_EQ(edit.Value(), 0);
  EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0), 5);
  EXPECT_EQ(edit.Width(), 42);
  EXPECT_EQ(TEditInteger::Version(), "1.1.3");
  LOGFONTW font{};
  auto shownFont = [&] {
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit.Handle(), WM_GETFONT, 0, 0)), sizeof(font),
               &font);
  };
  shownFont();
  EXPECT_EQ(font.lfPitchAndFamily & 3, FIXED_PITCH);
  EXPECT_EQ(font.lfHeight, -12);  // 9 points at 96 dpi
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  edit.SetFontBold(true);
  edit.SetFontSize(12);
  shownFont();
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, FW_BOLD);

  // The width is N + 1 digits of the control's font inside the sunken border and the edit's
  // margins; the spinner adds room for its buttons.
  edit.SetFontBold(false);
  edit.SetFontSize(9);
  HDC dc = GetDC(edit.Handle());
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit.Handle(), WM_GETFONT, 0, 0)));
  SIZE nine{}, ten{};
  GetTextExtentPoint32W(dc, L"000000000", 9, &nine);
  GetTextExtentPoint32W(dc, L"0000000000", 10, &ten);
  SelectObject(dc, old);
  ReleaseDC(edit.Handle(), dc);
  const DWORD margins = static_cast<DWORD>(SendMessageW(edit.Handle(), EM_GETMARGINS, 0, 0));
  const int around = 2 * GetSystemMetrics(SM_CXEDGE) + LOWORD(margins) + HIWORD(margins);
  edit.SetMaxChars(8);
  EXPECT_EQ(edit.Width(), nine.cx + around);
  EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0), 8);
  edit.SetAutoWidth(false);
  edit.SetMaxChars(3);
  EXPECT_EQ(edit.Width(), nine.cx + around);
  EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0), 3);
  try {
    edit.SetMaxChars(19);
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "TEditInt.Length - Out of range 1..18");
  }

  Form<TEditSpinner> spinner;
  EXPECT_EQ(spinner.edit->Width(), 61);
  spinner.edit->SetMaxChars(9);
  EXPECT_EQ(spinner.edit->Width(), ten.cx + around + spinner.edit->Height() * 3 / 4 + 2);
}

// AutoWidth leaves room for the edit's borders and margins: MaxChars characters, shown or typed
// with the caret after them, are all in sight, in the spinner too beside its buttons.
template <typename Edit>
void ExpectWidestTextVisible() {
  for (const auto& c : testing::kWidestTextCases) {
    SCOPED_TRACE(c.name);
    Form<Edit> form;
    form.edit->SetKind(c.kind);
    form.edit->SetMaxChars(c.maxChars);
    form.edit->SetStringZero(c.stringZero);
    form.edit->SetValue(c.value);
    ASSERT_TRUE(form.Show());
    ASSERT_EQ(form.Shown(), c.shown);
    testing::TextSpan span = testing::EditTextSpan(form.edit->Handle());
    EXPECT_GE(span.firstLeft, span.areaLeft) << span;
    EXPECT_LE(span.lastRight, span.areaRight) << span;
    const auto [shownInk, wholeInk] = ShownAndWholeInk(form.edit->Handle());
    EXPECT_EQ(shownInk, wholeInk) << "the screen shows the text scrolled or cut";

    form.Focus();
    Type(c.typed);
    ASSERT_EQ(form.Shown(), c.typed);
    ASSERT_EQ(Selection(form.edit->Handle()), std::make_pair(c.maxChars, c.maxChars));
    span = testing::EditTextSpan(form.edit->Handle());
    EXPECT_GE(span.firstLeft, span.areaLeft) << "typed: " << span;
    EXPECT_LE(span.lastRight, span.areaRight) << "typed: " << span;
  }
}

TEST_F(NumericEdits, WidestTextIsWhollyVisible) {
  {
    SCOPED_TRACE("TEditInteger");
    ExpectWidestTextVisible<TEditInteger>();
  }
  {
    SCOPED_TRACE("TEditSpinner");
    ExpectWidestTextVisible<TEditSpinner>();
  }
}

TEST_F(NumericEdits, TypingStepsAndLeaving) {
  Form<TEditInteger> form;
  form.edit->SetValue(42);
  ASSERT_TRUE(form.Show());
  form.Focus();
  // Entering strips the blanks and selects the whole text.
  EXPECT_EQ(form.Shown(), "42");
  EXPECT_EQ(Selection(form.edit->Handle()), std::make_pair(0, 2));
  Key(VK_END);
  Type("1x");
  EXPECT_EQ(form.Shown(), "421");
  EXPECT_EQ(g_beeps, 1);
  Key(VK_UP);
  EXPECT_EQ(form.edit->Value(), 422);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(form.edit->Value(), 420);
  Key(VK_BACK);
  EXPECT_EQ(form.Shown(), "42");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(form.Shown(), "2");
  // A digit in front of a minus sign would leave no number.
  Type("-");
  Key(VK_HOME);
  Type("7");
  EXPECT_EQ(form.Shown(), "-2");
  EXPECT_EQ(form.changes,
            (Changes{{42, 421}, {421, 422}, {422, 421}, {421, 420}, {420, 42}, {42, 2}, {2, -2}}));
  form.Leave();
  EXPECT_EQ(form.Shown(), "   -2");
  EXPECT_EQ(form.edit->Value(), -2);
}

TEST_F(NumericEdits, Notations) {
  for (const auto& c : testing::kNotationCases) {
    SCOPED_TRACE(c.name);
    g_beeps = 0;
    Form<TEditInteger> form;
    form.edit->SetMaxChars(c.maxChars);
    form.edit->SetValue(c.value);
    form.edit->SetKind(c.kind);
    EXPECT_EQ(form.Shown(), c.shown);
    ASSERT_TRUE(form.Show());
    form.Focus();
    Type(c.typed);  // replaces the selected text
    EXPECT_EQ(form.Shown(), c.edited);
    EXPECT_EQ(g_beeps, 1);
  }
}

// Ctrl+V, Shift+Insert and the context menu's Paste take the same filtered text, wherever the
// caret is. The edit's own context menu runs a modal menu loop inside WM_CONTEXTMENU, which the
// test thread cannot type into; its Paste item sends WM_PASTE, which the test sends instead.
TEST_F(NumericEdits, PasteByEveryRoute) {
  enum Route { kCtrlV, kShiftInsert, kMenu };
  for (const auto& c : testing::kPasteCases) {
    for (const Route route : {kCtrlV, kShiftInsert, kMenu}) {
      SCOPED_TRACE(std::string(c.name) + ", route " + std::to_string(route));
      Form<TEditInteger> form;
      form.edit->SetValue(7);
      ASSERT_TRUE(form.Show());
      form.Focus();
      SendMessageW(form.edit->Handle(), EM_SETSEL, 1, 1);
      SetClipboardText(win32::Wide(c.clipboard));
      if (route == kCtrlV) Key('V', VK_CONTROL);
      if (route == kShiftInsert) Key(VK_INSERT, VK_SHIFT);
      if (route == kMenu) {
        SendMessageW(form.edit->Handle(), WM_PASTE, 0, 0);
        Pump();
      }
      EXPECT_EQ(form.Shown(), c.shown);
      EXPECT_EQ(form.edit->Value(), c.value);
    }
  }
}

// Undo is swallowed, cut goes through the rules, and a text set past them is checked.
TEST_F(NumericEdits, UndoCutAndTextsSetFromOutside) {
  Form<TEditInteger> form;
  ASSERT_TRUE(form.Show());
  form.Focus();
  Type("123");
  Key('Z', VK_CONTROL);
  EXPECT_EQ(form.Shown(), "123");
  EXPECT_EQ(SendMessageW(form.edit->Handle(), EM_CANUNDO, 0, 0), FALSE);
  SendMessageW(form.edit->Handle(), EM_UNDO, 0, 0);
  EXPECT_EQ(form.Shown(), "123");

  SendMessageW(form.edit->Handle(), EM_SETSEL, 0, 1);
  Key('X', VK_CONTROL);
  EXPECT_EQ(form.Shown(), "23");
  EXPECT_EQ(form.edit->Value(), 23);
  EXPECT_EQ(ClipboardText(), L"1");
  SendMessageW(form.edit->Handle(), EM_SETSEL, 1, 2);
  Key(VK_DELETE, VK_SHIFT);
  EXPECT_EQ(form.Shown(), "2");
  EXPECT_EQ(ClipboardText(), L"3");

  g_beeps = 0;
  SetWindowTextW(form.edit->Handle(), L"12a");
  EXPECT_EQ(form.Shown(), "2");
  EXPECT_EQ(g_beeps, 1);
  SetWindowTextW(form.edit->Handle(), L"77");
  EXPECT_EQ(form.edit->Value(), 77);
  SendMessageW(form.edit->Handle(), EM_SETSEL, 2, 2);
  SendMessageW(form.edit->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
  EXPECT_EQ(form.Shown(), "77");
}

// A refused value keeps the focus in the field.
TEST_F(NumericEdits, ValidationKeepsTheFocus) {
  Form<TEditInteger> form;
  ASSERT_TRUE(form.Show());
  int asked = 0;
  form.edit->SetOnValidate([&](TEditInteger*, std::int64_t value, bool& ok) {
    ++asked;
    ok = value < 100;
  });
  form.Focus();
  Type("500");
  form.Leave();
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == form.edit->Handle(); }));
  EXPECT_EQ(asked, 1);
  Type("50");  // the re-entered field is all selected
  form.Leave();
  EXPECT_EQ(GetFocus(), form.other);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(form.edit->Value(), 50);
  EXPECT_EQ(form.Shown(), "   50");
}

// Focus that goes and comes with the whole window is no exit from the field, nor an entry.
TEST_F(NumericEdits, AnotherWindowTakingTheFocusIsNoExit) {
  Form<TEditInteger> form;
  ASSERT_TRUE(form.Show());
  form.Focus();
  Type("12");
  Form<TEditInteger> second;
  ASSERT_TRUE(second.Show());
  EXPECT_EQ(form.Shown(), "12");
  SetForegroundWindow(form.window);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form.edit->Handle(); }));
  EXPECT_EQ(form.Shown(), "12");
  EXPECT_EQ(Selection(form.edit->Handle()), std::make_pair(2, 2));
}

// ---------------------------------------------------------------------------------------------
// TSpinButtons and TEditSpinner

TEST_F(NumericEdits, SpinnerGeometryHintsAndPictures) {
  Form<TEditSpinner> form;
  ASSERT_TRUE(form.Show());
  TSpinButtons* panel = form.edit->SpinButtons();
  for (const auto& c : testing::kSpinnerGeometryCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    form.edit->SetBounds(10, 10, c.width, c.height);
    Pump();
    EXPECT_EQ(BoxIn(panel->Handle(), form.edit->Handle()), c.panel);
    EXPECT_EQ(BoxIn(panel->ButtonInc()->Handle(), panel->Handle()), c.buttonInc);
    EXPECT_EQ(BoxIn(panel->ButtonDec()->Handle(), panel->Handle()), c.buttonDec);
  }
  struct Button {
    TSpeedButton* button;
    const wchar_t* hint;
    int tag;
  } buttons[] = {{panel->ButtonInc(), L"Increment", +1}, {panel->ButtonDec(), L"Decrement", -1}};
  for (const Button& b : buttons) {
    EXPECT_EQ(b.button->Tag(), b.tag);
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = panel->Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(b.button->Handle());
    tool.lpszText = text;
    SendMessageW(b.button->ToolTip(), TTM_GETTEXTW, std::size(text),
                 reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, b.hint);
  }
  EXPECT_EQ(form.edit->GlyphIncrement().Width(), 11);
  EXPECT_EQ(form.edit->GlyphIncrement().Height(), 10);
  EXPECT_EQ(form.edit->GlyphDecrement().Width(), 11);
  EXPECT_EQ(form.edit->NumGlyphs(), 1);
  // The text stays clear of the buttons.
  const DWORD margins = static_cast<DWORD>(SendMessageW(form.edit->Handle(), EM_GETMARGINS, 0, 0));
  const Box last = BoxIn(panel->Handle(), form.edit->Handle());
  EXPECT_EQ(HIWORD(margins), last.width - GetSystemMetrics(SM_CXEDGE));
}

// The arrows are drawn in the scheme's button text colour, whatever it is.
TEST_F(NumericEdits, ArrowsTakeTheButtonTextColour) {
  Form<TEditSpinner> form;
  form.edit->SetBounds(10, 10, 100, 40);
  // Buttons of 30 x 19 pixels show the 11 x 10 picture twice as large.
  const int scale = 2;
  ASSERT_TRUE(form.Show());
  const COLORREF saved = GetSysColor(COLOR_BTNTEXT);
  for (const COLORREF colour : {saved, RGB(200, 0, 0)}) {
    const INT element = COLOR_BTNTEXT;
    SetSysColors(1, &element, &colour);
    for (TSpeedButton* button :
         {form.edit->SpinButtons()->ButtonInc(), form.edit->SpinButtons()->ButtonDec()}) {
      RedrawWindow(button->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      Pump();
      const win32::Glyph& glyph = button->GlyphShown();
      RECT r{};
      GetClientRect(button->Handle(), &r);
      const int left = (r.right - glyph.Width() * scale) / 2;
      const int top = (r.bottom - glyph.Height() * scale) / 2;
      HDC dc = GetDC(button->Handle());
      int arrow = 0, face = 0, clear = 0;
      for (int y = 0; y < glyph.Height() * scale; ++y) {
        for (int x = 0; x < glyph.Width() * scale; ++x) {
          // The picture's blank edge may reach past the button.
          const POINT at{left + x, top + y};
          if (!PtInRect(&r, at)) continue;
          const COLORREF shown = GetPixel(dc, at.x, at.y);
          if (glyph.Pixel(x / scale, y / scale) >> 24) {
            arrow += shown == colour;
          } else {
            ++clear;
            face += shown == GetSysColor(COLOR_BTNFACE);
          }
        }
      }
      ReleaseDC(button->Handle(), dc);
      EXPECT_EQ(arrow, 16 * scale * scale) << "arrow pixels in the text colour " << colour;
      EXPECT_EQ(face, clear) << "the rest in the face colour";
    }
  }
  const INT element = COLOR_BTNTEXT;
  SetSysColors(1, &element, &saved);
}

// The arrows grow with their buttons: a spinner as high as it is at 192 dpi (twice its height at
// 96) shows arrows twice as wide and high, where they once stayed 7 pixels wide.
TEST_F(NumericEdits, ArrowsGrowWithTheButtons) {
  Form<TEditSpinner> form;
  ASSERT_TRUE(form.Show());
  const int height96 = form.edit->Height();
  const struct {
    const char* dpi;
    int height;
    int scale;
  } cases[] = {{"96 dpi", height96, 1}, {"192 dpi", 2 * height96, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    form.edit->SetBounds(10, 10, 200, c.height);
    for (TSpeedButton* button :
         {form.edit->SpinButtons()->ButtonInc(), form.edit->SpinButtons()->ButtonDec()}) {
      RedrawWindow(button->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      Pump();
      RECT r{};
      GetClientRect(button->Handle(), &r);
      RECT ink{r.right, r.bottom, -1, -1};
      HDC dc = GetDC(button->Handle());
      for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) {
          if (GetPixel(dc, x, y) != GetSysColor(COLOR_BTNTEXT)) continue;
          ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                 std::max<LONG>(ink.right, x), std::max<LONG>(ink.bottom, y)};
        }
      }
      ReleaseDC(button->Handle(), dc);
      EXPECT_EQ(ink.right - ink.left + 1, 7 * c.scale)
          << "arrow width on " << r.right << " x " << r.bottom;
      EXPECT_EQ(ink.bottom - ink.top + 1, 4 * c.scale) << "arrow height";
    }
  }
}

// Each click steps by Increment within the range and reports its change once; the edit keeps
// the focus.
TEST_F(NumericEdits, SpinnerClicks) {
  Form<TEditSpinner> form;
  form.edit->SetMin(1);
  form.edit->SetMax(10);
  form.edit->SetIncrement(3);
  form.edit->SetValue(9);
  form.edit->SetBounds(10, 10, 100, 40);
  ASSERT_TRUE(form.Show());
  form.Focus();
  form.changes.clear();
  HWND up = form.edit->SpinButtons()->ButtonInc()->Handle();
  HWND down = form.edit->SpinButtons()->ButtonDec()->Handle();
  ClickCentre(up);
  EXPECT_EQ(form.edit->Value(), 10);
  ClickCentre(up);
  EXPECT_EQ(form.edit->Value(), 10);
  ClickCentre(down);
  EXPECT_EQ(form.edit->Value(), 7);
  EXPECT_EQ(form.changes, (Changes{{9, 10}, {10, 7}}));
  EXPECT_EQ(form.Shown(), "    7");
  EXPECT_EQ(GetFocus(), form.edit->Handle());
}

// Typed digits stay as typed; leaving the field pulls the value into the range, and so does a
// dialog accepted with the field still focused.
TEST_F(NumericEdits, SpinnerTyping) {
  for (const auto& c : testing::kSpinnerTypingCases) {
    SCOPED_TRACE(c.name);
    Form<TEditSpinner> form;
    form.edit->SetMin(c.min);
    form.edit->SetMax(c.max);
    form.edit->SetValue(c.start);
    ASSERT_TRUE(form.Show());
    form.Focus();
    Type(c.typed);
    EXPECT_EQ(form.Shown(), c.typed);
    EXPECT_EQ(form.edit->Value(), c.typedValue);
    form.Leave();
    EXPECT_EQ(form.edit->Value(), c.leftValue);
    EXPECT_EQ(form.Shown(), c.leftShown);

    form.Focus();
    Type(c.typed);
    form.edit->PullIntoRange();
    EXPECT_EQ(form.edit->Value(), c.leftValue);
  }
}

// Held keys step once per repeat; a read-only spinner's keys step by Increment and type nothing;
// a held button repeats its step until it is let go.
TEST_F(NumericEdits, SpinnerKeysAndRepeat) {
  Form<TEditSpinner> form;
  form.edit->SetMax(1000);
  form.edit->SetIncrement(10);
  form.edit->SetBounds(10, 10, 100, 40);
  ASSERT_TRUE(form.Show());
  form.Focus();
  std::vector<INPUT> held;
  for (int i = 0; i < 4; ++i) held.push_back(KeyInput(VK_UP, false));  // the keyboard's repeat
  held.push_back(KeyInput(VK_UP, true));
  Send(held);
  EXPECT_EQ(form.edit->Value(), 4);  // an editable spinner's keys step by one
  form.edit->SetReadOnly(true);
  Key(VK_UP);
  EXPECT_EQ(form.edit->Value(), 14);  // a read-only one's by Increment
  Type("9");
  Key(VK_DELETE);
  EXPECT_EQ(form.edit->Value(), 14);
  form.edit->SetReadOnly(false);

  TSpeedButton* up = form.edit->SpinButtons()->ButtonInc();
  up->SetRepeat(20, 20);
  RECT r{};
  GetClientRect(up->Handle(), &r);
  const POINT centre{r.right / 2, r.bottom / 2};
  Mouse(up->Handle(), centre, MOUSEEVENTF_LEFTDOWN);
  EXPECT_TRUE(PumpUntil([&] { return form.edit->Value() >= 44; }));
  Mouse(up->Handle(), centre, MOUSEEVENTF_LEFTUP);
  const std::int64_t released = form.edit->Value();
  Sleep(100);
  Pump();
  EXPECT_EQ(form.edit->Value(), released);
  EXPECT_EQ(GetFocus(), form.edit->Handle());  // the buttons leave the focus in the field
}

}  // namespace
}  // namespace tessaly
