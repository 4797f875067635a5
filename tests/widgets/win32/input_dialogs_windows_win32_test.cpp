// The native prompts under Wine: the behaviour tables the Qt prompts run, with keys sent through
// SendInput (Wine routes them to the focused control of the active window on its X screen), and
// their geometry at 96 dpi by the prompt layout's figures.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/widgets/dialog.h"
#include "library/widgets/dialog_units.h"
#include "library/widgets/win32/prompt_window.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/win32/painted_text.h"
#include "tests/widgets/input_dialog_cases.h"
#include "tests/widgets/pixel_geometry_print.h"
#include "tests/widgets/win32/modal_driver.h"

namespace tessaly {
namespace {

using testing::OwnerWindow;
using testing::PromptClose;
using testing::WhenShown;
using testing::WorkArea;

void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT Key(WORD vk, WCHAR unicode, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = unicode;
  input.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

// Typed as the keyboard types it, into whatever has the focus.
void Type(const std::string& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : win32::Wide(text)) {
    inputs.push_back(Key(0, c, false));
    inputs.push_back(Key(0, c, true));
  }
  if (!inputs.empty()) Send(inputs);
}

void Press(WORD vk) {
  Send({Key(vk, 0, false), Key(vk, 0, true)});
}

void Close(HWND dialog, PromptClose how) {
  switch (how) {
    case PromptClose::Enter:
      Press(VK_RETURN);
      break;
    case PromptClose::Escape:
      Press(VK_ESCAPE);
      break;
    case PromptClose::OkButton:
      PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
      break;
    case PromptClose::CancelButton:
      PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
      break;
    case PromptClose::CloseBox:
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

PixelRect InClient(HWND dialog, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

// What the test reads of a shown prompt.
struct Shown {
  UINT dpi = 0;
  std::wstring caption;
  PixelSize client;
  PixelRect prompt, entry, ok, cancel;
  LOGFONTW promptFont{}, entryFont{};
  unsigned limit = 0;
  wchar_t passwordChar = 0;
  std::string text;
  bool entryFocused = false, allSelected = false, okIsDefault = false;
  LONG style = 0;
};

Shown Read(HWND d) {
  Shown s;
  s.dpi = win32::WindowDpi(d);
  s.caption = win32::Wide(win32::WindowText(d));
  RECT r{};
  GetClientRect(d, &r);
  s.client = {r.right, r.bottom};
  HWND prompt = GetDlgItem(d, win32::kPromptLabelId);
  HWND entry = GetDlgItem(d, win32::kPromptEntryId);
  s.prompt = InClient(d, prompt);
  s.entry = InClient(d, entry);
  s.ok = InClient(d, GetDlgItem(d, IDOK));
  s.cancel = InClient(d, GetDlgItem(d, IDCANCEL));
  s.promptFont = FontOf(prompt);
  s.entryFont = FontOf(entry);
  s.limit = static_cast<unsigned>(SendMessageW(entry, EM_GETLIMITTEXT, 0, 0));
  s.passwordChar = static_cast<wchar_t>(SendMessageW(entry, EM_GETPASSWORDCHAR, 0, 0));
  s.text = win32::WindowText(entry);
  s.entryFocused = GetFocus() == entry;
  DWORD from = 0, to = 0;
  SendMessageW(entry, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  s.allSelected = from == 0 && to == static_cast<DWORD>(GetWindowTextLengthW(entry));
  s.okIsDefault =
      (GetWindowLongW(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  s.style = GetWindowLongW(d, GWL_STYLE);
  return s;
}

// Dialog units of Tahoma 8 pt at 96 dpi, as the layout states them.
struct Units {
  Units() {
    const win32::UniqueFont font = win32::DialogFont(96);
    u = win32::AverageCharSize(font.get());
  }
  int H(int n) const { return MulDiv(n, u.x, 4); }
  int V(int n) const { return MulDiv(n, u.y, 8); }
  DialogUnits u;
};

int EntryHeight(bool fixedPitch) {
  const win32::UniqueFont font =
      fixedPitch ? win32::DesignFont(L"Courier New", 12, 96) : win32::DialogFont(96);
  return win32::EditHeight(font.get(), 96);
}

TEST(InputDialogs, TextPromptGeometryAt96Dpi) {
  const Units u;
  for (const auto& c : testing::kTextGeometryCases) {
    SCOPED_TRACE(c.name);
    Shown s;
    WhenShown shown({[&](HWND d) {
      s = Read(d);
      PostMessageW(d, WM_CLOSE, 0, 0);
    }});
    bool cancelled = false;
    Dialog::GetText("Name", "Your name:", cancelled, "Ann", nullptr, c.width);
    ASSERT_TRUE(shown.Ran());
    ASSERT_EQ(s.dpi, 96u);
    EXPECT_EQ(s.caption, L"Name");
    EXPECT_EQ(std::wstring(s.promptFont.lfFaceName), L"Tahoma");
    EXPECT_EQ(s.promptFont.lfHeight, -11);
    EXPECT_EQ(std::wstring(s.entryFont.lfFaceName), c.width ? L"Courier New" : L"Tahoma");
    EXPECT_EQ(s.entryFont.lfHeight, c.width ? -12 : -11);
    EXPECT_EQ(s.client.width, c.width ? c.width : u.H(180));
    EXPECT_EQ(s.prompt.x, u.H(8));
    EXPECT_EQ(s.prompt.y, u.V(8));
    EXPECT_EQ(s.entry, (PixelRect{u.H(8), s.prompt.Bottom() + 5, c.width ? c.width - 40 : u.H(164),
                                  EntryHeight(c.width != 0)}));
    EXPECT_EQ(s.limit, c.width ? 0x7FFFFFFEu : 255u);
    EXPECT_EQ(s.ok, (PixelRect{u.H(38), s.entry.Bottom() + 15, u.H(50), u.V(14)}));
    EXPECT_EQ(s.cancel, (PixelRect{u.H(92), s.ok.y, u.H(50), u.V(14)}));
    EXPECT_EQ(s.client.height, s.cancel.Bottom() + 13);
    EXPECT_TRUE(s.okIsDefault);
    EXPECT_EQ(s.text, "Ann");
    EXPECT_TRUE(s.entryFocused);
    EXPECT_TRUE(s.allSelected);
    // A dialog frame: a caption and a close box, nothing to minimise or maximise.
    EXPECT_EQ(s.style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(s.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  }
}

// A prompt opens with its text in sight from the first character to the last, with the
// selection its rules give it: the whole text of a text prompt, the whole number of the number
// prompt.
TEST(InputDialogs, InitialTextIsInSight) {
  const struct Case {
    const char* name;
    bool integer;
    const char* text;  // the initial text, or the number's digits
    int width;
  } cases[] = {
      {"text, standard width", false, "Brann", 0},
      {"text, standard width, filled", false, "Name of the character to look for", 0},
      {"text, 400 px", false, "C:\\Users\\Player\\Documents\\My Games\\Grim Dawn\\save", 400},
      {"number", true, "5", 0},
      {"number of nine digits", true, "123456789", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TextSpan span;
    std::string text;
    bool allSelected = false;
    WhenShown shown({[&](HWND d) {
      HWND entry = GetDlgItem(d, win32::kPromptEntryId);
      span = testing::EditTextSpan(entry);
      const Shown s = Read(d);
      text = s.text;
      allSelected = s.allSelected;
      PostMessageW(d, WM_CLOSE, 0, 0);
    }});
    bool cancelled = false;
    if (c.integer) {
      Dialog::GetInteger("Count", "How many?", cancelled, std::stoi(c.text), 0, 0);
    } else {
      Dialog::GetText("Name", "Your name:", cancelled, c.text, nullptr, c.width);
    }
    ASSERT_TRUE(shown.Ran());
    ASSERT_EQ(text, c.text);
    EXPECT_TRUE(allSelected);
    EXPECT_GE(span.firstLeft, span.areaLeft)
        << "first glyph at " << span.firstLeft << ", text area from " << span.areaLeft;
    EXPECT_LE(span.lastRight, span.areaRight)
        << "last glyph ends at " << span.lastRight << ", text area to " << span.areaRight;
  }
}

// A long prompt wraps inside 164 units and pushes the field and buttons down.
TEST(InputDialogs, LongPromptWraps) {
  const Units u;
  Shown shortOne, longOne;
  for (Shown* into : {&shortOne, &longOne}) {
    WhenShown shown({[&](HWND d) {
      *into = Read(d);
      PostMessageW(d, WM_CLOSE, 0, 0);
    }});
    bool cancelled = false;
    Dialog::GetText("Wrap", into == &shortOne ? testing::kShortPrompt : testing::kLongPrompt,
                    cancelled);
    ASSERT_TRUE(shown.Ran());
  }
  EXPECT_LE(longOne.prompt.width, u.H(164));
  EXPECT_GE(longOne.prompt.height, 2 * shortOne.prompt.height);
  const int grown = longOne.prompt.height - shortOne.prompt.height;
  EXPECT_EQ(longOne.entry.y - shortOne.entry.y, grown);
  EXPECT_EQ(longOne.client.height - shortOne.client.height, grown);
}

// Enter confirms; Esc, Cancel and the close box cancel.
TEST(InputDialogs, TextResults) {
  for (const auto& c : testing::kTextPromptCases) {
    SCOPED_TRACE(c.name);
    WhenShown shown({[&](HWND) { Type(c.typed); }, [&](HWND d) { Close(d, c.how); }});
    bool cancelled = !c.cancelled;
    const std::string text = Dialog::GetText("Name", "Your name:", cancelled, "Ann");
    ASSERT_TRUE(shown.Ran());
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(cancelled, c.cancelled);
  }
}

TEST(InputDialogs, PasswordIsMaskedAndEmptyWhenCancelled) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    Shown s;
    WhenShown shown({[](HWND) { Type("s3cret"); },
                     [&](HWND d) {
                       s = Read(d);
                       Press(confirm ? VK_RETURN : VK_ESCAPE);
                     }});
    bool cancelled = confirm;
    const std::string text = Dialog::GetPassword("Log in", "Password:", cancelled);
    ASSERT_TRUE(shown.Ran());
    EXPECT_EQ(s.passwordChar, L'X');
    EXPECT_EQ(s.text, "s3cret");  // what the field holds behind the Xs
    EXPECT_EQ(std::wstring(s.entryFont.lfFaceName), L"Courier New");
    EXPECT_EQ(s.limit, 255u);
    EXPECT_EQ(text, confirm ? "s3cret" : "");
    EXPECT_EQ(cancelled, !confirm);
  }
}

// The typed text beyond 255 characters is refused with the standard width, kept with a given one.
TEST(InputDialogs, LengthLimitHoldsForTypedText) {
  const std::string longText(300, 'a');
  for (int width : {0, 400}) {
    SCOPED_TRACE(width);
    WhenShown shown({[&](HWND) { Type(longText); }, [](HWND) { Press(VK_RETURN); }});
    bool cancelled = true;
    const std::string text = Dialog::GetText("Long", "Text:", cancelled, "", nullptr, width);
    ASSERT_TRUE(shown.Ran());
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(text.size(), width ? 300u : 255u);
  }
}

TEST(InputDialogs, IntegerPromptGeometryAt96Dpi) {
  const Units u;
  Shown s;
  WhenShown shown({[&](HWND d) {
    s = Read(d);
    PostMessageW(d, WM_CLOSE, 0, 0);
  }});
  bool cancelled = false;
  Dialog::GetInteger("Count", "How many?", cancelled, 5, 1, 10);
  ASSERT_TRUE(shown.Ran());
  EXPECT_EQ(s.caption, L"Count");
  EXPECT_EQ(s.client.width, u.H(120));
  EXPECT_EQ(s.prompt.x, u.H(8));
  EXPECT_EQ(s.prompt.y, u.V(8));
  EXPECT_EQ(s.entry.x, s.client.width / 2 - 40);
  EXPECT_EQ(s.entry.y, s.prompt.Bottom() + 5);
  EXPECT_EQ(s.limit, 9u);
  EXPECT_EQ(s.ok, (PixelRect{u.H(8), s.entry.Bottom() + 15, u.H(50), u.V(14)}));
  EXPECT_EQ(s.cancel, (PixelRect{u.H(62), s.ok.y, u.H(50), u.V(14)}));
  EXPECT_EQ(s.client.height, s.cancel.Bottom() + 13);
  EXPECT_EQ(s.text, "5");
  EXPECT_TRUE(s.entryFocused);
  EXPECT_TRUE(s.okIsDefault);
}

// The range is the absolute values of the bounds; 0 and 0 is no range at all.
TEST(InputDialogs, IntegerResults) {
  for (const auto& c : testing::kIntegerPromptCases) {
    SCOPED_TRACE(c.name);
    WhenShown shown({[&](HWND) { Type(c.typed); }, [&](HWND d) { Close(d, c.how); }});
    bool cancelled = !c.cancelled;
    const int n =
        Dialog::GetInteger("Count", "How many?", cancelled, c.value, c.minValue, c.maxValue);
    ASSERT_TRUE(shown.Ran());
    EXPECT_EQ(n, c.result);
    EXPECT_EQ(cancelled, c.cancelled);
  }
}

// Over the window while its centre is on the screen's positive side, else on the work area; the
// text prompts are owned by that window, the number prompt by none; either way it takes no input
// while the prompt is shown.
TEST(InputDialogs, Placement) {
  for (const auto& c : testing::kPromptPlacementCases) {
    SCOPED_TRACE(c.name);
    OwnerWindow window(c.windowAt.x, c.windowAt.y, 400, 300);
    RECT own{}, frame{};
    GetWindowRect(window.Get(), &own);
    HWND owner = nullptr;
    bool windowEnabled = true;
    WhenShown shown({[&](HWND d) {
      GetWindowRect(d, &frame);
      owner = GetWindow(d, GW_OWNER);
      windowEnabled = IsWindowEnabled(window.Get());
      PostMessageW(d, WM_CLOSE, 0, 0);
    }});
    bool cancelled = false;
    if (c.integer) {
      Dialog::GetInteger("Count", "How many?", cancelled, 1, 0, 9, window.Get());
    } else {
      Dialog::GetText("Name", "Your name:", cancelled, "", window.Get());
    }
    ASSERT_TRUE(shown.Ran());
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (c.overWindow) {
      EXPECT_EQ(frame.left, own.left + (own.right - own.left) / 2 - width / 2);
      EXPECT_EQ(frame.top, own.top + (own.bottom - own.top) / 2 - height / 2);
    } else {
      const PixelRect area = WorkArea();
      EXPECT_EQ(frame.left, area.x + (area.width - width) / 2);
      EXPECT_EQ(frame.top, area.y + (area.height - height) / 2);
    }
    EXPECT_EQ(owner, c.integer ? nullptr : window.Get());
    EXPECT_FALSE(windowEnabled);
    EXPECT_TRUE(IsWindowEnabled(window.Get()));
  }
}

}  // namespace
}  // namespace tessaly
