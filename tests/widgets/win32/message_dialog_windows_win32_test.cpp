// The native message window under Wine: its geometry against the shared layout, its keys, captions,
// icons, sounds and placement. The modal window is driven from a thread timer, which its own modal
// loop dispatches; keys are posted to the focused control, where the dialog manager reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/widgets/dialog.h"
#include "library/widgets/message_layout.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/recorded_beeps.h"
#include "tests/widgets/message_dialog_cases.h"
#include "tests/widgets/pixel_geometry_print.h"
#include "tests/widgets/win32/modal_driver.h"

namespace tessaly {
namespace {

using tessaly::testing::OwnerWindow;
using tessaly::testing::PressKey;
using tessaly::testing::RecordBeep;
using tessaly::testing::RecordedBeeps;
using tessaly::testing::WhenShown;
using tessaly::testing::WorkArea;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    children.push_back(c);
  }
  return children;
}

std::vector<HWND> Buttons(HWND dialog) {
  std::vector<HWND> buttons;
  for (HWND c : Children(dialog)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"Button") == 0) buttons.push_back(c);
  }
  return buttons;
}

HWND Static(HWND dialog, bool icon) {
  for (HWND c : Children(dialog)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"Static") != 0) continue;
    const bool isIcon = (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (isIcon == icon) return c;
  }
  return nullptr;
}

std::string NameOf(HWND button) {
  const auto* name = reinterpret_cast<const char*>(GetWindowLongPtrW(button, GWLP_USERDATA));
  return name ? name : "";
}

HWND ButtonNamed(HWND dialog, const std::string& name) {
  for (HWND b : Buttons(dialog)) {
    if (NameOf(b) == name) return b;
  }
  return nullptr;
}

std::vector<std::string> ButtonNames(HWND dialog) {
  std::vector<std::string> names;
  for (HWND b : Buttons(dialog)) names.push_back(NameOf(b));
  return names;
}

void Click(HWND dialog, const std::string& name) {
  HWND button = ButtonNamed(dialog, name);
  ASSERT_NE(button, nullptr) << name;
  PostMessageW(button, BM_CLICK, 0, 0);
}

PixelRect InClient(HWND dialog, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The shared layout's answer for the shown window, from what GDI measures of Tahoma 8 pt at the
// window's dpi, the system's icon size, the work area, the captions and the text.
MessageLayout ExpectedLayout(HWND dialog) {
  const UINT dpi = win32::WindowDpi(dialog);
  const win32::UniqueFont font = win32::DialogFont(dpi);
  MessageMeasures m;
  m.units = win32::AverageCharSize(font.get());
  if (Static(dialog, true)) m.icon = {win32::Scaled(32, dpi), win32::Scaled(32, dpi)};
  m.workAreaWidth = WorkArea().width;
  for (HWND b : Buttons(dialog)) {
    m.captionWidths.push_back(
        win32::CaptionExtent(font.get(), win32::Wide(win32::WindowText(b))).cx);
  }
  const std::wstring text = win32::Wide(win32::WindowText(Static(dialog, false)));
  HFONT f = font.get();
  m.text = [f, &text](int width) {
    const SIZE s = win32::WrappedTextExtent(f, text, width);
    return PixelSize{s.cx, s.cy};
  };
  return LayOutMessage(m);
}

class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordedBeeps().clear();
    previous_ = Dialog::SetBeepFunction(&RecordBeep);
  }
  void TearDown() override { Dialog::SetBeepFunction(previous_); }

 private:
  Dialog::BeepFunction previous_ = nullptr;
};

TEST_F(MessageDialogTest, GeometryAt96DpiIsTheSharedLayouts) {
  for (const auto& c : tessaly::testing::kMessageDialogCases) {
    SCOPED_TRACE(c.name);
    UINT dpi = 0;
    MessageLayout expected;
    PixelSize client;
    PixelRect icon, text;
    std::vector<PixelRect> buttons;
    LOGFONTW font{};
    WhenShown shown({[&](HWND d) {
      dpi = win32::WindowDpi(d);
      expected = ExpectedLayout(d);
      RECT r{};
      GetClientRect(d, &r);
      client = {r.right, r.bottom};
      if (HWND i = Static(d, true)) icon = InClient(d, i);
      HWND t = Static(d, false);
      text = InClient(d, t);
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(t, WM_GETFONT, 0, 0)), sizeof(font), &font);
      for (HWND b : Buttons(d)) buttons.push_back(InClient(d, b));
      PostMessageW(d, WM_CLOSE, 0, 0);
    }});
    Dialog::Custom(c.message, c.type, c.buttons, c.defaultButton, "", false, 0);
    ASSERT_TRUE(shown.Ran());
    ASSERT_EQ(dpi, 96u);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
    EXPECT_EQ(font.lfHeight, -11);  // 8 points at 96 dpi
    EXPECT_EQ(client, expected.client);
    EXPECT_EQ(icon, expected.icon);  // empty on both sides without an icon
    EXPECT_EQ(text, expected.text);
    EXPECT_EQ(buttons, expected.buttons);
  }
}

// Enter presses the focused default button; Esc presses Cancel, else No, else OK, else closes as
// Cancel; the close box is always Cancel.
TEST_F(MessageDialogTest, KeysAndCloseBox) {
  struct Case {
    const char* name;
    TMsgDlgButtons buttons;
    TMsgDlgBtn requested;
    const char* focused;
    UINT action;  // a key, or WM_CLOSE for the close box
    TModalResult result;
  } cases[] = {
      {"Enter on the default No", {mbYes, mbNo}, mbNo, "No", VK_RETURN, mrNo},
      {"Enter on the default Yes", {mbYes, mbNo}, mbYes, "Yes", VK_RETURN, mrYes},
      {"default Cancel keeps OK", {mbOK, mbCancel}, mbCancel, "OK", VK_RETURN, mrOk},
      {"Abort asked for", {mbAbort, mbRetry, mbIgnore}, mbAbort, "Abort", VK_RETURN, mrAbort},
      {"Ignore keeps Retry", {mbAbort, mbRetry, mbIgnore}, mbIgnore, "Retry", VK_RETURN, mrRetry},
      {"not in the set", {mbYes, mbNo}, mbOK, "Yes", VK_RETURN, mrYes},
      {"Esc is Cancel", {mbYes, mbNo, mbCancel}, mbYes, "Yes", VK_ESCAPE, mrCancel},
      {"Esc without Cancel is No", {mbYes, mbNo}, mbYes, "Yes", VK_ESCAPE, mrNo},
      {"Esc with OK alone is OK", {mbOK}, mbOK, "OK", VK_ESCAPE, mrOk},
      {"Esc with none of them",
       {mbAbort, mbRetry, mbIgnore},
       mbRetry,
       "Retry",
       VK_ESCAPE,
       mrCancel},
      {"close box", {mbYes, mbNo}, mbYes, "Yes", WM_CLOSE, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string focused;
    bool isDefault = false;
    WhenShown shown({[&](HWND d) {
      focused = NameOf(GetFocus());
      isDefault = (GetWindowLongW(GetFocus(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      if (c.action == WM_CLOSE) {
        PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else {
        PressKey(d, c.action);
      }
    }});
    const TModalResult result =
        Dialog::Custom("Choose", mtConfirmation, c.buttons, c.requested, "", false, 0);
    ASSERT_TRUE(shown.Ran());
    EXPECT_EQ(focused, c.focused);
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(MessageDialogTest, ConfirmAnswersWhatEnterPresses) {
  for (bool defaultToYes : {false, true}) {
    WhenShown shown({[](HWND d) { PressKey(d, VK_RETURN); }});
    EXPECT_EQ(Dialog::Confirm("Delete it?", false, defaultToYes, false), defaultToYes);
    EXPECT_TRUE(shown.Ran());
  }
  WhenShown closed({[](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }});
  EXPECT_FALSE(Dialog::Confirm("Go on?", false, true, false));
  EXPECT_TRUE(closed.Ran());
}

// Every button closes with its own result; Help leaves the window open.
TEST_F(MessageDialogTest, ButtonsCloseWithTheirResults) {
  const TMsgDlgButtons all{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                           mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};
  const std::pair<const char*, TModalResult> rows[] = {
      {"Yes", 6},    {"No", 7},   {"OK", 1},       {"Cancel", 2},    {"Abort", 3}, {"Retry", 4},
      {"Ignore", 5}, {"All", 12}, {"NoToAll", 13}, {"YesToAll", 14}, {"Close", 8}};
  for (const auto& [name, result] : rows) {
    SCOPED_TRACE(name);
    std::vector<std::string> names;
    std::wstring helpCaption;
    DWORD helpContext = 0;
    WhenShown shown({[&](HWND d) {
                       names = ButtonNames(d);
                       helpContext = GetWindowContextHelpId(d);
                       helpCaption = win32::Wide(win32::WindowText(ButtonNamed(d, "Help")));
                       Click(d, "Help");
                     },
                     [&, name = name](HWND d) { Click(d, name); }});
    EXPECT_EQ(Dialog::Custom("All of them", mtInformation, all, mbOK, "", false, 0, nullptr, 7),
              result);
    EXPECT_TRUE(shown.Ran());  // the second step found the window still open after Help
    EXPECT_EQ(names,
              (std::vector<std::string>{"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore",
                                        "All", "NoToAll", "YesToAll", "Help", "Close"}));
    EXPECT_EQ(helpCaption, L"&Help");
    EXPECT_EQ(helpContext, 7u);
  }
}

// The icon as drawn on white, pixel by pixel.
std::vector<DWORD> Pixels(HICON icon, int size) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, size, size, WHITENESS);
  DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                            static_cast<const DWORD*>(bits) + size * size);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

std::vector<DWORD> SystemIconPixels(const void* id) {
  return Pixels(win32::SystemIcon(id, 32).get(), 32);
}

TEST_F(MessageDialogTest, CaptionsAndIcons) {
  struct Case {
    TMsgDlgType type;
    const char* caption;
    const wchar_t* shown;
    const void* icon;  // nullptr: no icon
  } cases[] = {
      {mtWarning, "", L"Warning", IDI_WARNING},
      {mtError, "", L"Error", IDI_ERROR},
      {mtInformation, "", L"Information", IDI_INFORMATION},
      {mtConfirmation, "", L"Confirm", IDI_QUESTION},
      // The product name of the program's version resource.
      {mtCustom, "", L"Tessaly Debugger", nullptr},
      {mtError, "Save failed", L"Save failed", IDI_ERROR},
      {mtCustom, "Mine \xC3\xA9t\xC3\xA9", L"Mine \u00E9t\u00E9", nullptr},
  };
  const void* const kinds[] = {IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION};
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::Narrow(c.shown));
    std::wstring caption;
    std::vector<DWORD> icon;
    bool iconControl = false;
    WhenShown shown({[&](HWND d) {
      caption = win32::Wide(win32::WindowText(d));
      if (HWND i = Static(d, true)) {
        iconControl = true;
        icon = Pixels(reinterpret_cast<HICON>(SendMessageW(i, STM_GETICON, 0, 0)), 32);
      }
      Click(d, "OK");
    }});
    Dialog::Custom("Text", c.type, {mbOK}, mbOK, c.caption, false, 0);
    ASSERT_TRUE(shown.Ran());
    EXPECT_EQ(caption, c.shown);
    EXPECT_EQ(iconControl, c.icon != nullptr);
    // The system's icon of its own kind, and of no other.
    for (const void* kind : kinds) EXPECT_EQ(icon == SystemIconPixels(kind), kind == c.icon);
  }
}

TEST_F(MessageDialogTest, SoundComesFirstAndOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::function<void(bool)> show;
    unsigned kind;
  } cases[] = {
      {"Error", [](bool beep) { Dialog::Error("e", beep); }, 16},
      {"Information", [](bool beep) { Dialog::Information("i", beep); }, 64},
      {"Warning", [](bool beep) { Dialog::Warning("w", beep); }, 48},
      {"Confirm", [](bool beep) { Dialog::Confirm("c", beep, true, false); }, 32},
      {"Custom", [](bool beep) { Dialog::Custom("x", mtCustom, {mbOK}, mbOK, "", beep, 77); }, 77},
  };
  for (const Case& c : cases) {
    for (bool beep : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (beep ? " with sound" : " silent"));
      RecordedBeeps().clear();
      std::vector<unsigned> beforeShown;
      WhenShown shown({[&](HWND d) {
        beforeShown = RecordedBeeps();
        PostMessageW(d, WM_CLOSE, 0, 0);
      }});
      c.show(beep);
      ASSERT_TRUE(shown.Ran());
      const std::vector<unsigned> expected =
          beep ? std::vector<unsigned>{c.kind} : std::vector<unsigned>{};
      EXPECT_EQ(beforeShown, expected);
      EXPECT_EQ(RecordedBeeps(), expected);
    }
  }
}

// Over the given window while its centre is on the screen's positive side, which stays disabled
// below it; otherwise centred on the work area. Without a window the program's windows all wait.
TEST_F(MessageDialogTest, PlacementOwnerAndModality) {
  struct Case {
    const char* name;
    POINT at;
    bool given;
    bool overWindow;
  } cases[] = {
      {"over the window", {60, 50}, true, true},
      {"centre left of the screen", {-350, 40}, true, false},
      {"centre above the screen", {50, -250}, true, false},
      {"no window", {60, 50}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerWindow window(c.at.x, c.at.y, 401, 301);
    RECT own{};
    GetWindowRect(window.Get(), &own);
    RECT frame{};
    HWND owner = nullptr;
    bool windowEnabled = true;
    WhenShown shown({[&](HWND d) {
      GetWindowRect(d, &frame);
      owner = GetWindow(d, GW_OWNER);
      windowEnabled = IsWindowEnabled(window.Get());
      PostMessageW(d, WM_CLOSE, 0, 0);
    }});
    Dialog::Information("Where am I?", false, c.given ? window.Get() : nullptr);
    ASSERT_TRUE(shown.Ran());
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (c.overWindow) {
      const int x = own.left + (own.right - own.left) / 2;
      const int y = own.top + (own.bottom - own.top) / 2;
      EXPECT_EQ(frame.left, x - width / 2);
      EXPECT_EQ(frame.top, y - height / 2);
    } else {
      const PixelRect area = WorkArea();
      EXPECT_EQ(frame.left, area.x + (area.width - width) / 2);
      EXPECT_EQ(frame.top, area.y + (area.height - height) / 2);
    }
    EXPECT_EQ(owner, c.given ? window.Get() : nullptr);
    EXPECT_FALSE(windowEnabled);
    EXPECT_TRUE(IsWindowEnabled(window.Get()));
  }
}

}  // namespace
}  // namespace tessaly
