// The native log viewer under Wine on an X server: the window is driven by the messages its menu,
// tool bar, keys and the system's find dialog send, and read back through the controls.
#include "library/widgets/win32/log_viewer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "library/logging/log_writer.h"
#include "library/system/win_misc.h"
#include "library/widgets/win32/embedded_icons.h"
#include "library/widgets/win32/png_bitmap.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/clipboard_text.h"
#include "tests/support/win32/message_pump.h"

namespace tessaly {
namespace {

using testing::ClipboardText;
using testing::TempDir;

// Runs the thread's messages through the viewer's loop part until `done` holds.
bool PumpUntil(TLogViewer& viewer, const std::function<bool()>& done) {
  return testing::PumpUntil(done, [&](MSG& msg) { return viewer.PreTranslateMessage(msg); });
}

void PumpPending(TLogViewer& viewer) {
  int rounds = 0;
  PumpUntil(viewer, [&] { return ++rounds > 3; });
}

std::wstring Text(HWND window) {
  return win32::Wide(win32::WindowText(window));
}

std::pair<int, int> Selection(HWND memo) {
  DWORD start = 0, end = 0;
  SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

void Command(const TLogViewer& viewer, WORD id) {
  SendMessageW(viewer.Handle(), WM_COMMAND, id, 0);
}

// Holds Ctrl down in this thread's keyboard state, as the key functions see it.
class CtrlHeld {
 public:
  CtrlHeld() {
    GetKeyboardState(saved_);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
  }
  ~CtrlHeld() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

// A shown viewer whose caret placement after showing is done.
class ShownViewer : public ::testing::Test {
 protected:
  void ShowWith(const std::vector<std::string>& lines) {
    viewer.SetLines(lines);
    viewer.Show();
    ASSERT_TRUE(PumpUntil(viewer, [&] { return !viewer.BootstrapActive(); }));
  }
  TLogViewer viewer;
};

// ---------------------------------------------------------------------------------------------
// The window as it is built

TEST(LogViewerWindow, MenusCarryTheirCaptionsAndShortcuts) {
  TLogViewer viewer;
  struct Item {
    int index;
    const wchar_t* menuCaption;
    HMENU menu;
    WORD command;
    const wchar_t* caption;
    WORD key;
  };
  const Item items[] = {
      {0, L"&File", viewer.File1, TLogViewer::idExit1, L"E&xit\tCtrl+X", 'X'},
      {1, L"&Edit", viewer.Edit1, TLogViewer::idCopy1, L"&Copy\tCtrl+Ins", VK_INSERT},
      {2, L"&Search", viewer.Search1, TLogViewer::idFind1, L"&Find\tCtrl+F", 'F'},
      {3, L"For&mat", viewer.Font1, TLogViewer::idWordWrap1, L"&Word Wrap\tCtrl+W", 'W'},
  };
  ASSERT_EQ(GetMenu(viewer.Handle()), viewer.MainMenu1);
  ASSERT_EQ(GetMenuItemCount(viewer.MainMenu1), 4);
  std::vector<ACCEL> table(8);
  table.resize(static_cast<size_t>(
      CopyAcceleratorTableW(viewer.Accelerators(), table.data(), static_cast<int>(table.size()))));
  ASSERT_EQ(table.size(), 4u);
  for (const Item& item : items) {
    wchar_t text[64] = {};
    GetMenuStringW(viewer.MainMenu1, static_cast<UINT>(item.index), text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, item.menuCaption);
    EXPECT_EQ(GetSubMenu(viewer.MainMenu1, item.index), item.menu);
    GetMenuStringW(item.menu, item.command, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, item.caption);
    const ACCEL& shortcut = table[static_cast<size_t>(item.index)];
    EXPECT_EQ(shortcut.cmd, item.command);
    EXPECT_EQ(shortcut.key, item.key);
    EXPECT_EQ(shortcut.fVirt & (FCONTROL | FVIRTKEY | FSHIFT | FALT), FCONTROL | FVIRTKEY);
  }
  EXPECT_EQ(GetMenuState(viewer.Font1, TLogViewer::idWordWrap1, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST(LogViewerWindow, ToolButtonsShowTheirHints) {
  TLogViewer viewer;
  struct Button {
    WORD command;
    const wchar_t* hint;
    BYTE style;
  };
  const Button buttons[] = {
      {TLogViewer::idbtnCopy, L"Copy Text to Clipboard", BTNS_BUTTON},
      {TLogViewer::idFindBtn, L"Find Text", BTNS_BUTTON},
      {TLogViewer::idWordWrap2, L"Toggle Word Wrapping", BTNS_CHECK},
  };
  ASSERT_EQ(SendMessageW(viewer.Toolbar, TB_BUTTONCOUNT, 0, 0), 3);
  const HWND tips = reinterpret_cast<HWND>(SendMessageW(viewer.Toolbar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  for (int i = 0; i < 3; ++i) {
    TBBUTTON button{};
    SendMessageW(viewer.Toolbar, TB_GETBUTTON, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.idCommand, buttons[i].command);
    EXPECT_EQ(button.fsStyle & BTNS_CHECK, buttons[i].style);
    // The tool tip asks the window for the text of the button's command.
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = viewer.Toolbar;
    tool.uId = buttons[i].command;
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, buttons[i].hint);
  }
  const auto images =
      reinterpret_cast<HIMAGELIST>(SendMessageW(viewer.Toolbar, TB_GETIMAGELIST, 0, 0));
  EXPECT_EQ(ImageList_GetImageCount(images), 4);
}

// The compiled-in icons decode through the system's codecs, scaled, with their transparency.
TEST(LogViewerWindow, IconsDecodeWithTransparency) {
  for (const auto png : {win32::icons::copy_png(), win32::icons::exit_png(),
                         win32::icons::find_png(), win32::icons::wordwrap_png()}) {
    for (int side : {16, 24}) {
      const win32::UniqueBitmap bitmap = win32::PngBitmap(png, side);
      ASSERT_TRUE(bitmap) << side;
      DIBSECTION dib{};
      ASSERT_EQ(GetObjectW(bitmap.get(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
      EXPECT_EQ(dib.dsBm.bmWidth, side);
      EXPECT_EQ(dib.dsBm.bmHeight, side);
      const auto* pixels = static_cast<const BYTE*>(dib.dsBm.bmBits);
      int opaque = 0, clear = 0;
      for (int i = 0; i < side * side; ++i) {
        const BYTE alpha = pixels[i * 4 + 3];
        opaque += alpha == 255;
        clear += alpha == 0;
        // Premultiplied: no colour channel above its alpha.
        EXPECT_LE(std::max({pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]}), alpha);
      }
      EXPECT_GT(opaque, 0);
      EXPECT_GT(clear, 0);
    }
  }
  EXPECT_FALSE(win32::PngBitmap("not a png", 16));
}

// System colours set for the test, put back as they were when it ends.
class SchemeColours {
 public:
  SchemeColours(std::initializer_list<std::pair<INT, COLORREF>> colours) {
    for (const auto& [element, colour] : colours) {
      elements_.push_back(element);
      saved_.push_back(GetSysColor(element));
      wanted_.push_back(colour);
    }
    SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data());
  }
  ~SchemeColours() {
    SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data());
  }
  SchemeColours(const SchemeColours&) = delete;
  SchemeColours& operator=(const SchemeColours&) = delete;

 private:
  std::vector<INT> elements_;
  std::vector<COLORREF> saved_, wanted_;
};

// Copy's and Find's pictures are drawn in the scheme's button text colour on its face colour, so
// that they show in a high-contrast scheme too; an open viewer follows a change of the scheme.
// Looked for on the screen: somewhere on the button every fully opaque pixel of the picture
// shows in one of the two colours, a good part of them in the text colour.
TEST(LogViewerWindow, CopyAndFindPicturesTakeTheSchemesColours) {
  TLogViewer viewer;
  viewer.Show();
  PumpPending(viewer);
  const int side = win32::Scaled(16, win32::WindowDpi(viewer.Handle()));
  const struct Scheme {
    const char* name;
    COLORREF text, face;
  } schemes[] = {{"yellow on black", RGB(255, 255, 0), RGB(0, 0, 0)},
                 {"navy on white", RGB(0, 0, 128), RGB(255, 255, 255)}};
  for (const Scheme& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    const SchemeColours colours({{COLOR_BTNTEXT, scheme.text}, {COLOR_BTNFACE, scheme.face}});
    PumpPending(viewer);
    RedrawWindow(viewer.Toolbar, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending(viewer);
    const struct Button {
      const char* name;
      WORD command;
      std::string_view png;
    } buttons[] = {{"Copy", TLogViewer::idbtnCopy, win32::icons::copy_png()},
                   {"Find", TLogViewer::idFindBtn, win32::icons::find_png()}};
    for (const Button& button : buttons) {
      SCOPED_TRACE(button.name);
      const win32::UniqueBitmap picture = win32::PngBitmap(button.png, side);
      DIBSECTION dib{};
      ASSERT_EQ(GetObjectW(picture.get(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
      const auto* pixels = static_cast<const BYTE*>(dib.dsBm.bmBits);
      std::vector<POINT> opaque;
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          if (pixels[(y * side + x) * 4 + 3] == 255) opaque.push_back({x, y});
      ASSERT_FALSE(opaque.empty());

      RECT r{};
      SendMessageW(viewer.Toolbar, TB_GETRECT, button.command, reinterpret_cast<LPARAM>(&r));
      const int width = r.right - r.left, height = r.bottom - r.top;
      std::vector<COLORREF> shown(static_cast<size_t>(width * height));
      HDC dc = GetDC(viewer.Toolbar);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shown[y * width + x] = GetPixel(dc, r.left + x, r.top + y);
      ReleaseDC(viewer.Toolbar, dc);

      int best = -1;  // the most pixels in the text colour at a place where all fit
      for (int dy = 0; dy + side <= height; ++dy) {
        for (int dx = 0; dx + side <= width; ++dx) {
          int inText = 0;
          bool fits = true;
          for (const POINT& p : opaque) {
            const COLORREF c = shown[(dy + p.y) * width + dx + p.x];
            inText += c == scheme.text;
            fits = fits && (c == scheme.text || c == scheme.face);
          }
          if (fits) best = std::max(best, inText);
        }
      }
      EXPECT_GE(best, 0) << "no place on the button shows the picture in the scheme's colours";
      EXPECT_GE(best * 4, static_cast<int>(opaque.size())) << "too little of it in the text colour";
    }
  }
}

TEST(LogViewerWindow, ClientAreaAndPlacement) {
  TLogViewer viewer;
  if (win32::WindowDpi(viewer.Handle()) != 96) GTEST_SKIP() << "design sizes are at 96 dpi";
  viewer.Show();
  PumpPending(viewer);
  RECT client{};
  GetClientRect(viewer.Handle(), &client);
  EXPECT_EQ(client.right, 792);
  EXPECT_EQ(client.bottom, 546);

  RECT frame{};
  GetWindowRect(viewer.Handle(), &frame);
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
  // No owner: a window of its own on the task bar.
  EXPECT_EQ(GetWindow(viewer.Handle(), GW_OWNER), nullptr);

  // Tool bar, memo and status bar share the client area from top to bottom.
  const auto inClient = [&](HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, viewer.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT tools = inClient(viewer.Toolbar), memo = inClient(viewer.Memo),
             status = inClient(viewer.StatusBar1);
  EXPECT_GT(tools.bottom, tools.top);
  EXPECT_GE(memo.top, tools.bottom);
  EXPECT_EQ(memo.left, 0);
  EXPECT_EQ(memo.right, 792);
  EXPECT_EQ(memo.bottom, status.top);
  EXPECT_EQ(status.bottom, 546);
  EXPECT_TRUE(SendMessageW(viewer.StatusBar1, SB_ISSIMPLE, 0, 0));

  // The memo: read only, Courier New of 12 pixels.
  EXPECT_TRUE(GetWindowLongW(viewer.Memo, GWL_STYLE) & ES_READONLY);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(viewer.Memo, WM_GETFONT, 0, 0)), sizeof(font),
             &font);
  EXPECT_STREQ(font.lfFaceName, L"Courier New");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);

  // Closing hides the window, to be shown again later in the same place.
  Command(viewer, TLogViewer::idExit1);
  EXPECT_FALSE(IsWindowVisible(viewer.Handle()));
  viewer.Show();
  RECT again{};
  GetWindowRect(viewer.Handle(), &again);
  EXPECT_EQ(again.left, frame.left);
}

// ---------------------------------------------------------------------------------------------
// Commands

TEST_F(ShownViewer, OpensWithTheCaretAtTheEnd) {
  ShowWith({"one", "two", "three"});
  EXPECT_EQ(Text(viewer.Memo), L"one\r\ntwo\r\nthree");
  EXPECT_EQ(GetFocus(), viewer.Memo);
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(15, 15));
}

TEST_F(ShownViewer, CtrlASelectsEverything) {
  ShowWith({"first", "second"});
  SendMessageW(viewer.Memo, EM_SETSEL, 2, 2);
  {
    CtrlHeld ctrl;
    PostMessageW(viewer.Memo, WM_KEYDOWN, 'A', 1);
    PumpPending(viewer);
  }
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(0, 13));
  // Without Ctrl the key is the control's (read only: nothing changes).
  SendMessageW(viewer.Memo, EM_SETSEL, 2, 2);
  SendMessageW(viewer.Memo, WM_KEYDOWN, 'A', 1);
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(2, 2));
}

TEST_F(ShownViewer, CopyTakesOnlyASelection) {
  ShowWith({"first", "zweite Zeile \xC3\xBC"});
  WinMisc::CopyToClipboard("before");
  ASSERT_EQ(ClipboardText(), L"before");
  SendMessageW(viewer.Memo, EM_SETSEL, 3, 3);
  Command(viewer, TLogViewer::idCopy1);
  EXPECT_EQ(ClipboardText(), L"before");
  SendMessageW(viewer.Memo, EM_SETSEL, 2, 22);
  Command(viewer, TLogViewer::idbtnCopy);
  EXPECT_EQ(ClipboardText(), L"rst\r\nzweite Zeile \u00fc");
}

// The menu item keeps the check mark and decides the wrapping; the tool button shows only its own
// pressed state, which its clicks toggle.
TEST_F(ShownViewer, WordWrapTogglesTheScrollBars) {
  ShowWith({"a long line of the log", "second"});
  SendMessageW(viewer.Memo, EM_SETSEL, 4, 8);
  const auto wraps = [&] {
    const LONG style = GetWindowLongW(viewer.Memo, GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_EQ(!(style & WS_HSCROLL), !(style & ES_AUTOHSCROLL));
    return !(style & WS_HSCROLL);
  };
  const auto checked = [&] {
    return (GetMenuState(viewer.Font1, TLogViewer::idWordWrap1, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  const auto pressed = [&] {
    return SendMessageW(viewer.Toolbar, TB_ISBUTTONCHECKED, TLogViewer::idWordWrap2, 0) != 0;
  };
  EXPECT_FALSE(wraps());

  Command(viewer, TLogViewer::idWordWrap1);
  EXPECT_TRUE(wraps());
  EXPECT_TRUE(checked());
  EXPECT_FALSE(pressed());
  // The pane keeps its text and selection.
  EXPECT_EQ(Text(viewer.Memo), L"a long line of the log\r\nsecond");
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(4, 8));

  // A click on the tool button.
  RECT r{};
  SendMessageW(viewer.Toolbar, TB_GETRECT, TLogViewer::idWordWrap2, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(viewer.Toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(viewer.Toolbar, WM_LBUTTONUP, 0, at);
  PumpPending(viewer);
  EXPECT_FALSE(wraps());
  EXPECT_FALSE(checked());
  EXPECT_TRUE(pressed());
}

// The shortcuts work while the read-only memo has the focus.
TEST_F(ShownViewer, ShortcutsReachTheCommands) {
  ShowWith({"a line"});
  ASSERT_EQ(GetFocus(), viewer.Memo);
  CtrlHeld ctrl;
  const auto press = [&](WPARAM key) {
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    PumpPending(viewer);
  };
  press('W');
  EXPECT_FALSE(GetWindowLongW(viewer.Memo, GWL_STYLE) & WS_HSCROLL);

  SendMessageW(viewer.Memo, EM_SETSEL, 0, -1);
  WinMisc::CopyToClipboard("before");
  press(VK_INSERT);
  EXPECT_EQ(ClipboardText(), L"a line");

  press('F');
  ASSERT_NE(viewer.FindDialog1, nullptr);
  EXPECT_TRUE(IsWindowVisible(viewer.FindDialog1));
  SetFocus(viewer.Memo);
  press('X');
  EXPECT_FALSE(IsWindowVisible(viewer.Handle()));
  EXPECT_EQ(viewer.FindDialog1, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Finding, through the system's find dialog

struct FindCase {
  const char* name;
  std::vector<std::string> lines;
  std::wstring term;
  int caret;  // -1: the end of the text
  bool down;  // the dialog's direction before the find command
  std::vector<int> starts;
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.name;
}

class FindThroughTheDialog : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindThroughTheDialog, SelectsEachOccurrenceThenCloses) {
  const FindCase& c = GetParam();
  TLogViewer viewer;
  viewer.SetLines(c.lines);
  viewer.Show();
  ASSERT_TRUE(PumpUntil(viewer, [&] { return !viewer.BootstrapActive(); }));
  const int length = GetWindowTextLengthW(viewer.Memo);

  // The direction the dialog is opened with comes from the command before.
  if (!c.down) {
    SendMessageW(viewer.Memo, EM_SETSEL, 0, 0);
    Command(viewer, TLogViewer::idFind1);
    ASSERT_NE(viewer.FindDialog1, nullptr);
    CheckRadioButton(viewer.FindDialog1, rad1, rad2, rad1);
  }
  const int caret = c.caret < 0 ? length : c.caret;
  SendMessageW(viewer.Memo, EM_SETSEL, caret, caret);
  Command(viewer, TLogViewer::idFindBtn);
  const HWND dialog = viewer.FindDialog1;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), viewer.Handle());
  const bool down = c.down && caret < length;
  EXPECT_EQ(IsDlgButtonChecked(dialog, rad2) == BST_CHECKED, down);
  EXPECT_EQ(IsDlgButtonChecked(dialog, rad1) == BST_CHECKED, !down);
  // No match-case and whole-word boxes.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, chx1)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, chx2)));
  RECT placed{};
  GetWindowRect(dialog, &placed);
  const POINT origin = viewer.MemoScreenOrigin();
  EXPECT_EQ(placed.left, origin.x + 20);
  EXPECT_EQ(placed.top, origin.y + 20);

  SetDlgItemTextW(dialog, edt1, c.term.c_str());
  const auto findNext = [&] {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  };
  const int n = static_cast<int>(c.term.size());
  for (int start : c.starts) {
    findNext();
    ASSERT_EQ(viewer.FindDialog1, dialog) << "closed before the occurrence at " << start;
    EXPECT_EQ(Selection(viewer.Memo), std::make_pair(start, start + n));
    EXPECT_EQ(GetFocus(), viewer.Memo);
  }
  const auto last = Selection(viewer.Memo);
  findNext();
  EXPECT_EQ(viewer.FindDialog1, nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(Selection(viewer.Memo), last);
  ASSERT_TRUE(PumpUntil(viewer, [&] { return !IsWindow(dialog); }));
}

const std::vector<std::string> kTwice = {"alpha Beta", "gamma beta delta"};

INSTANTIATE_TEST_SUITE_P(
    LogViewer, FindThroughTheDialog,
    ::testing::Values(FindCase{"DownFromTheStartTwice", kTwice, L"BETA", 0, true, {6, 18}},
                      FindCase{"CaretAtTheEndSearchesUp", kTwice, L"beta", -1, true, {18, 6}},
                      FindCase{"UpFromTheCaret", kTwice, L"a", 13, false, {9, 4, 0}},
                      FindCase{"AsciiLettersOnlyIgnoreCase",
                               {"\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89 ete"},
                               L"\u00c9tE",
                               0,
                               true,
                               {}},
                      FindCase{"AccentedCapitalsMatchThemselves",
                               {"\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89 ete"},
                               L"\u00c9t\u00c9",
                               0,
                               true,
                               {4}},
                      FindCase{"NotFoundClosesAtOnce", kTwice, L"omega", 0, true, {}}),
    [](const auto& info) { return info.param.name; });

// After an upward find a downward one starts at the selected occurrence; the dialog's own
// direction buttons decide.
TEST_F(ShownViewer, DownAfterUpSelectsTheSameOccurrenceFirst) {
  ShowWith({"x beta y beta z"});
  Command(viewer, TLogViewer::idFind1);
  const HWND dialog = viewer.FindDialog1;
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(IsDlgButtonChecked(dialog, rad1), BST_CHECKED);
  SetDlgItemTextW(dialog, edt1, L"beta");
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(9, 13));
  CheckRadioButton(dialog, rad1, rad2, rad2);
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(9, 13));
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(viewer.FindDialog1, nullptr);

  // The direction stays for the next find command when the caret is inside the text.
  SendMessageW(viewer.Memo, EM_SETSEL, 0, 0);
  Command(viewer, TLogViewer::idFind1);
  ASSERT_NE(viewer.FindDialog1, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(viewer.FindDialog1, rad2), BST_CHECKED);
  // Its text too.
  EXPECT_EQ(Text(GetDlgItem(viewer.FindDialog1, edt1)), L"beta");
}

// The search runs over the text the find command took.
TEST_F(ShownViewer, FindSearchesTheTextOfTheFindCommand) {
  ShowWith({"first line"});
  SendMessageW(viewer.Memo, EM_SETSEL, 0, 0);
  Command(viewer, TLogViewer::idFind1);
  viewer.SetLines({"needle first line"});
  SendMessageW(viewer.Memo, EM_SETSEL, 0, 0);
  FINDREPLACEW request{};
  request.lStructSize = sizeof(request);
  request.Flags = FR_FINDNEXT | FR_DOWN;
  wchar_t term[] = L"needle";
  request.lpstrFindWhat = term;
  request.wFindWhatLen = std::size(term);
  SendMessageW(viewer.Handle(), RegisterWindowMessageW(FINDMSGSTRINGW), 0,
               reinterpret_cast<LPARAM>(&request));
  EXPECT_EQ(viewer.FindDialog1, nullptr);
  EXPECT_EQ(Selection(viewer.Memo), std::make_pair(0, 0));
}

// ---------------------------------------------------------------------------------------------
// ViewLog through the viewer

class RecordingHost : public LogViewerHost {
 public:
  void ShowInformation(const std::string& message) override { messages.push_back(message); }
  bool OpenWithDesktop(const std::string& path) override {
    opened.push_back(path);
    return false;
  }
  void SetBusy(bool busy) override { busy_.push_back(busy); }
  std::unique_ptr<LogViewerWindow> CreateViewer() override {
    auto made = std::make_unique<TLogViewer>();
    viewer = made.get();
    return made;
  }

  std::vector<std::string> messages, opened;
  std::vector<bool> busy_;
  TLogViewer* viewer = nullptr;
};

// What the modal viewer showed, read while it was up.
struct Seen {
  std::wstring caption, text;
  bool visible = false, otherEnabled = true;
};

Seen* g_seen = nullptr;
RecordingHost* g_host = nullptr;
HWND g_other = nullptr;

void CALLBACK ReadAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
  TLogViewer* viewer = g_host->viewer;
  if (!viewer || !IsWindowVisible(viewer->Handle())) return;
  KillTimer(nullptr, timer);
  g_seen->caption = Text(viewer->Handle());
  g_seen->text = Text(viewer->Memo);
  g_seen->visible = true;
  g_seen->otherEnabled = IsWindowEnabled(g_other);
  PostMessageW(viewer->Handle(), WM_CLOSE, 0, 0);
}

TEST(LogViewerViewLog, EncryptedLogShowsDecipheredAndPlainLines) {
  TempDir dir;
  RecordingHost host;
  TLogWriter::Environment env;
  env.exePath = dir / "tessaly-test.exe";
  env.viewerHost = &host;
  TLogWriter writer(env);
  writer.SetLogName("viewed");
  writer.SetEncrypted(true);
  writer.Write("secret one");
  writer.SetEncrypted(false);
  writer.Write("plain two");
  writer.SetEncrypted(true);
  writer.Write("secret three");
  const std::string raw = testing::ReadFileBytes(dir / "viewed.log");
  ASSERT_EQ(raw.find("secret"), std::string::npos);
  // The second line as it is in the file, without its line end.
  const size_t secondStart = raw.find("\r\n") + 2;
  const std::string plainLine =
      raw.substr(secondStart, raw.find("\r\n", secondStart) - secondStart);
  ASSERT_TRUE(plainLine.ends_with(" - plain two")) << plainLine;

  // Another window of the thread, which the modal viewer disables while it is up.
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                     10, 200, 100, nullptr, nullptr, nullptr, nullptr);
  Seen seen;
  g_seen = &seen;
  g_host = &host;
  g_other = other;
  SetTimer(nullptr, 0, 20, &ReadAndClose);
  writer.ViewLog(lfCurrent);

  EXPECT_TRUE(seen.visible);
  EXPECT_FALSE(seen.otherEnabled);
  EXPECT_TRUE(IsWindowEnabled(other));
  ASSERT_NE(host.viewer, nullptr);
  EXPECT_FALSE(IsWindowVisible(host.viewer->Handle()));
  EXPECT_EQ(seen.caption, win32::Wide("tessaly-test : Current " + (dir / "viewed.log").string() +
                                      " (Decrypted)"));
  const std::wstring& text = seen.text;
  const size_t first = text.find(L"\r\n"), second = text.find(L"\r\n", first + 2);
  ASSERT_NE(second, std::wstring::npos) << win32::Narrow(text);
  EXPECT_TRUE(text.substr(0, first).ends_with(L" - secret one")) << win32::Narrow(text);
  EXPECT_EQ(text.substr(first + 2, second - first - 2), win32::Wide(plainLine));
  EXPECT_TRUE(text.ends_with(L" - secret three")) << win32::Narrow(text);
  EXPECT_EQ(host.busy_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(host.opened.empty());

  // The writer keeps its window for the archive: the same one, refilled.
  TLogViewer* const kept = host.viewer;
  std::filesystem::copy_file(dir / "viewed.log", dir / "viewed.olg");
  SetTimer(nullptr, 0, 20, &ReadAndClose);
  writer.ViewLog(lfArchive);
  EXPECT_EQ(host.viewer, kept);
  EXPECT_EQ(seen.caption, win32::Wide("tessaly-test : Archive " + (dir / "viewed.olg").string() +
                                      " (Decrypted)"));
  DestroyWindow(other);
}

}  // namespace
}  // namespace tessaly
