// Windows only: the native main window, made in the test's own process so that its controls,
// their places and its status bar can be looked at directly (the Linux window has its Qt test).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/win32/fdebug.h"
#include "app/desktop/win32/folder_dialog.h"
#include "character/item_names.h"
#include "library/files/files.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/held_catalogue.h"
#include "tests/support/save_writer.h"
#include "tests/support/session_folders.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/painted_text.h"
#include "tests/support/win32/program_window.h"

namespace tessaly::app {
namespace {

using tessaly::testing::CharacterSpec;
using tessaly::testing::ControlText;
using tessaly::testing::TempDir;

const std::string kReady = "READY TO RUN DEBUG TEST ...";

// The save folder holds one good character.
struct Folders : tessaly::testing::SessionFolders {
  Folders() {
    CharacterSpec ann;
    ann.name = "Ann";
    dir.WriteFile("saves/main/_Ann/player.gdc", tessaly::testing::MakeCharacterFile(ann));
  }
  SessionEnvironment Environment() const {
    return SessionFolders::Environment(dir / "tessaly-debugger.exe");
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

// A control's place in its window's client area.
RECT PlaceIn(HWND control, HWND window) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string StatusText(HWND bar, int panel) {
  const auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, panel, 0));
  std::wstring text(length + 1u, L'\0');
  SendMessageW(bar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return win32::Narrow(text);
}

// Lets the window handle what is queued, then ends the message loop from a timer: a posted quit
// could be taken by the window's own processing inside a handler.
// The save-path label as it is on the screen against its text drawn as a static control draws
// it, on the colours of a label on a panel.
testing::PaintComparison LabelAsPainted(const TFDebug& w) {
  const win32::UniqueFont font = win32::DialogFont(win32::WindowDpi(w.FDebug));
  return testing::WaitForPaintedText(
      w.lbSavePath, win32::Wide(ControlText(w.lbSavePath)), font.get(),
      {DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT),
       GetSysColor(COLOR_BTNFACE)});
}

void ExpectWholeTextPainted(const testing::PaintComparison& painted) {
  EXPECT_EQ(painted.differing, 0) << "of " << painted.width << " x " << painted.height;
  EXPECT_GE(painted.firstInk, 0) << "nothing painted";
  EXPECT_EQ(painted.firstInk, painted.expectedFirstInk);
  EXPECT_EQ(painted.lastInk, painted.expectedLastInk);
  EXPECT_LT(painted.lastInk, painted.width) << "the last glyph inside the label";
  EXPECT_LE(painted.textWidth, painted.width) << "the text fits the label";
}

void PumpFor(TFDebug& window, UINT milliseconds) {
  SetTimer(nullptr, 0, milliseconds, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostQuitMessage(0);
  });
  window.RunMessageLoop();
}

// The pane's last line each time it paints.
struct PanePaints {
  static LRESULT CALLBACK Proc(HWND pane, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                               DWORD_PTR self) {
    if (message == WM_PAINT)
      reinterpret_cast<PanePaints*>(self)->lastLines.push_back(Lines(ControlText(pane)).back());
    return DefSubclassProc(pane, message, w, l);
  }
  std::vector<std::string> lastLines;
};

class FDebugWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // The folder dialog is a COM object of the shell, as in the program.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  }
  Folders folders_;
};

TEST_F(FDebugWindow, LayoutAt96DotsPerInch) {
  TFDebug w(folders_.Environment());
  ASSERT_EQ(win32::WindowDpi(w.FDebug), 96u) << "the design is checked at 96 dpi";
  RECT client{};
  GetClientRect(w.FDebug, &client);
  EXPECT_EQ(client.right, 849);
  EXPECT_EQ(client.bottom, 578);

  struct Place {
    const char* name;
    HWND control;
    HWND parent;
    RECT expected;  // left, top, right, bottom
  };
  const Place places[] = {
      {"meDebug", w.meDebug, w.FDebug, {3, 3, 3 + 843, 3 + 506}},
      {"pnButtons", w.pnButtons, w.FDebug, {0, 512, 849, 512 + 47}},
      {"StatusBar1", w.StatusBar1, w.FDebug, {0, 559, 849, 578}},
      {"btnRun", w.btnRun, w.pnButtons, {6, 7, 6 + 91, 7 + 30}},
      {"btnPath", w.btnPath, w.pnButtons, {112, 7, 112 + 143, 7 + 30}},
      {"btnClose", w.btnClose, w.pnButtons, {763, 7, 763 + 75, 7 + 30}},
  };
  for (const Place& p : places) {
    const RECT r = PlaceIn(p.control, p.parent);
    EXPECT_EQ(r.left, p.expected.left) << p.name;
    EXPECT_EQ(r.top, p.expected.top) << p.name;
    EXPECT_EQ(r.right, p.expected.right) << p.name;
    EXPECT_EQ(r.bottom, p.expected.bottom) << p.name;
  }
  const RECT label = PlaceIn(w.lbSavePath, w.pnButtons);
  EXPECT_EQ(label.left, 262);
  EXPECT_EQ(label.top, 14);
  EXPECT_EQ(ControlText(w.lbSavePath), std::string(28, ' '));

  // Close keeps its distance to the right edge when the window grows.
  SetWindowPos(w.FDebug, nullptr, 0, 0, 1100, 700, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(w.FDebug, &client);
  EXPECT_EQ(PlaceIn(w.btnClose, w.pnButtons).left, client.right - (849 - 763));
  EXPECT_EQ(PlaceIn(w.meDebug, w.FDebug).right, client.right - 3);

  // Tahoma 8 pt on every control.
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.btnRun, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  EXPECT_EQ(font.lfHeight, -11);
}

TEST_F(FDebugWindow, CentredOnTheScreenWithTheWindowsPieces) {
  TFDebug w(folders_.Environment());
  RECT frame{}, work{};
  GetWindowRect(w.FDebug, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
  EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);
  EXPECT_EQ(ControlText(w.FDebug), "Tessaly Debugger");

  const LONG_PTR pane = GetWindowLongPtrW(w.meDebug, GWL_STYLE);
  EXPECT_TRUE(pane & ES_READONLY);
  EXPECT_TRUE(pane & WS_HSCROLL);
  EXPECT_TRUE(pane & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongPtrW(w.FDebug, GWL_STYLE) & WS_THICKFRAME) << "sizeable";
  for (HWND button : {w.btnRun, w.btnPath, w.btnClose})
    EXPECT_NE(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), 0) << "each button has a picture";

  // Tab order: the panel's buttons, then the pane.
  EXPECT_EQ(GetNextDlgTabItem(w.FDebug, w.btnRun, FALSE), w.btnPath);
  EXPECT_EQ(GetNextDlgTabItem(w.FDebug, w.btnPath, FALSE), w.btnClose);
  EXPECT_EQ(GetNextDlgTabItem(w.FDebug, w.btnClose, FALSE), w.meDebug);
}

TEST_F(FDebugWindow, StartUpFillsPaneLabelAndStatusBar) {
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  const std::string viewer = folders_.viewer.string() + "\\";
  const std::vector<std::string> lines = Lines(ControlText(w.meDebug));
  ASSERT_EQ(lines.size(), 9u) << ControlText(w.meDebug);
  EXPECT_EQ(lines[0], "Checking access to log file");
  EXPECT_EQ(lines[6], "INI file access - OK");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], kReady);
  EXPECT_EQ(w.WholeText(), ControlText(w.meDebug) + "\r\n");
  EXPECT_EQ(ControlText(w.lbSavePath), folders_.saves.string() + "\\");
  EXPECT_EQ(StatusText(w.StatusBar1, 0), "\t" + Files::VersionStr("", true));
  EXPECT_EQ(StatusText(w.StatusBar1, 1), " Logging to file \"" + viewer + "TessalyDebug.log\"");
  EXPECT_TRUE(IsWindowEnabled(w.btnRun));
  EXPECT_TRUE(IsWindowEnabled(w.btnPath));
}

// A slow game folder: the start-up report is painted, and a run goes through, while the game's
// files are still read; the session takes the game's names once they are there.
TEST_F(FDebugWindow, StartUpReportIsPaintedWhileTheGamesFilesAreRead) {
  const std::string item = "records/items/held/ring.dbr";
  game_data::CatalogueChoice game;
  game.text = item + "=Held Ring\n";
  testing::HeldCatalogue held(game);
  PanePaints paints;

  TFDebug w(folders_.Environment(), held.Source());
  SetWindowSubclass(w.meDebug, &PanePaints::Proc, 1, reinterpret_cast<DWORD_PTR>(&paints));
  w.Show(SW_SHOWNORMAL);
  EXPECT_TRUE(testing::WaitUntil([&] {
    PumpFor(w, 50);
    return !paints.lastLines.empty() && paints.lastLines.back() == kReady;
  })) << "the report is not painted";
  EXPECT_FALSE(held.Returned()) << "the window waited for the game's files";

  PostMessageW(w.FDebug, WM_COMMAND, MAKEWPARAM(kIdRun, BN_CLICKED),
               reinterpret_cast<LPARAM>(w.btnRun));
  PumpFor(w, 500);
  EXPECT_EQ(Lines(ControlText(w.meDebug)).back(), "Tessaly.exe should execute OK with no issues");
  EXPECT_FALSE(held.Returned()) << "the run waited for the game's files";
  EXPECT_EQ(w.Session().Items()->GetDesc(item), item);

  held.Release();
  EXPECT_TRUE(testing::WaitUntil([&] {
    PumpFor(w, 50);
    return w.Session().Items()->GetDesc(item) == "Held Ring";
  })) << "the session did not take the game's catalogue";
}

// An ordinary save folder, as the INI names it at every start, and another one chosen as the
// folder dialog and --save-dir choose it: the label shows the path whole, painted whole, the
// first and last glyph inside it.
TEST_F(FDebugWindow, SavePathLabelIsPaintedWholeAtStartAndAfterAChoice) {
  // The start-up checks do not look into the save folder: it need not exist for the label.
  const std::string documents = "C:\\users\\player\\Documents\\My Games\\Grim Dawn\\save";
  folders_.dir.WriteFile("viewer/Tessaly.ini", "[PATHS]\r\nGD Save Path=" + documents + "\r\n");
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  SetForegroundWindow(w.FDebug);
  EXPECT_EQ(ControlText(w.lbSavePath), documents + "\\");
  {
    SCOPED_TRACE("at the start");
    ExpectWholeTextPainted(LabelAsPainted(w));
  }
  ASSERT_TRUE(w.UseSaveFolder(folders_.saves.string()));
  EXPECT_EQ(ControlText(w.lbSavePath), folders_.saves.string() + "\\");
  {
    SCOPED_TRACE("after a folder was chosen");
    ExpectWholeTextPainted(LabelAsPainted(w));
  }
}

// A save path too long for the room left of Close: the label stops before the button, the path
// loses folders from its middle and the tooltip has it whole.
TEST_F(FDebugWindow, LongSavePathStopsBeforeCloseAndShowsWholeInATooltip) {
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  SetForegroundWindow(w.FDebug);
  std::string path = "C:\\Users\\player";
  for (int i = 0; i < 40; ++i) path += "\\deep";
  path += "\\Grim Dawn\\save\\";
  w.SetSavePathLabel(path);
  EXPECT_EQ(w.SavePathTip(), path);
  const std::string shown = ControlText(w.lbSavePath);
  EXPECT_EQ(shown.substr(0, 3), "C:\\");
  EXPECT_NE(shown.find("\\...\\"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 16), "\\Grim Dawn\\save\\") << shown;
  EXPECT_FALSE(GetWindowLongPtrW(w.lbSavePath, GWL_STYLE) & SS_PATHELLIPSIS)
      << "the system's path ellipsis aborts Wine";
  EXPECT_LT(PlaceIn(w.lbSavePath, w.pnButtons).right, PlaceIn(w.btnClose, w.pnButtons).left);
  ExpectWholeTextPainted(LabelAsPainted(w));

  // However small the window is made, Close stays clear of the other buttons.
  SetWindowPos(w.FDebug, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_GT(PlaceIn(w.btnClose, w.pnButtons).left, PlaceIn(w.btnPath, w.pnButtons).right);
  EXPECT_GT(PlaceIn(w.meDebug, w.FDebug).bottom, PlaceIn(w.meDebug, w.FDebug).top);
}

TEST_F(FDebugWindow, FailedCheckDisablesBothWorkingButtonsButNotClose) {
  folders_.dir.WriteFile("viewer/Notes", "a file where the Notes folder belongs");
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  EXPECT_EQ(Lines(ControlText(w.meDebug)).size(), 5u) << ControlText(w.meDebug);
  EXPECT_FALSE(IsWindowEnabled(w.btnRun));
  EXPECT_FALSE(IsWindowEnabled(w.btnPath));
  EXPECT_TRUE(IsWindowEnabled(w.btnClose));
  EXPECT_FALSE(w.UseSaveFolder(folders_.saves.string()));
}

// Enter presses the focused button; the run's report replaces the start-up lines and the
// buttons work again afterwards.
TEST_F(FDebugWindow, EnterOnRunTestRunsTheValidation) {
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  SetFocus(w.btnRun);
  PostMessageW(w.btnRun, WM_KEYDOWN, VK_RETURN, 0);
  PumpFor(w, 500);
  const std::vector<std::string> lines = Lines(ControlText(w.meDebug));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(),
            "Looking for character directories in \"" + folders_.saves.string() + "\\main\\\"");
  EXPECT_EQ(lines.back(), "Tessaly.exe should execute OK with no issues");
  EXPECT_TRUE(IsWindowEnabled(w.btnRun));
  EXPECT_EQ(GetFocus(), w.btnRun) << "the button that started the run has the focus again";
}

// The session's lines after the verdict reach the pane: the game running.
TEST_F(FDebugWindow, RunningGameIsNamedAfterTheVerdict) {
  SessionEnvironment env = folders_.Environment();
  env.processes = [] {
    return std::vector<platform::ProcessEntry>{{77, 1, "Grim Dawn.exe", "Grim Dawn.exe"}};
  };
  TFDebug w(std::move(env));
  w.Show(SW_SHOWNORMAL);
  PostMessageW(w.FDebug, WM_COMMAND, MAKEWPARAM(kIdRun, BN_CLICKED),
               reinterpret_cast<LPARAM>(w.btnRun));
  PumpFor(w, 500);
  const std::vector<std::string> lines = Lines(ControlText(w.meDebug));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "Tessaly.exe should execute OK with no issues");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_TRUE(lines.back().starts_with("NOTE : Grim Dawn is running (process 77)")) << lines.back();
}

// What the user types while a run is busy is dropped, not carried out afterwards: Enter on
// Close, queued before the run could look at the queue, leaves the window open.
TEST_F(FDebugWindow, InputDuringARunIsDropped) {
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  PostMessageW(w.FDebug, WM_COMMAND, MAKEWPARAM(kIdRun, BN_CLICKED),
               reinterpret_cast<LPARAM>(w.btnRun));
  SetFocus(w.btnClose);
  PostMessageW(w.btnClose, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(w.btnClose, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(w.btnClose, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpFor(w, 500);
  ASSERT_TRUE(IsWindow(w.FDebug)) << "a click queued during the run closed the window";
  EXPECT_EQ(Lines(ControlText(w.meDebug)).back(), "Tessaly.exe should execute OK with no issues");
}

TEST_F(FDebugWindow, CtrlAAndCtrlCCopyTheWholeReport) {
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  SetFocus(w.meDebug);
  SendMessageW(w.meDebug, EM_SETSEL, 0, 0);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(w.meDebug, WM_KEYDOWN, 'A', 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  DWORD start = 0, end = 0;
  SendMessageW(w.meDebug, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(w.meDebug)));
  // Ctrl+C copies the selection.
  SendMessageW(w.meDebug, WM_CHAR, 3, 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::string copied =
      data ? win32::Narrow(static_cast<const wchar_t*>(GlobalLock(data))) : std::string();
  if (data) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, ControlText(w.meDebug));
  // Read-only: typing changes nothing.
  const std::string before = ControlText(w.meDebug);
  SendMessageW(w.meDebug, WM_CHAR, 'x', 0);
  EXPECT_EQ(ControlText(w.meDebug), before);
}

// The pane is painted first with the start-up report in it, not empty and then again.
TEST_F(FDebugWindow, StartUpReportIsInThePanesFirstPaint) {
  PanePaints paints;
  TFDebug w(folders_.Environment());
  SetWindowSubclass(w.meDebug, &PanePaints::Proc, 1, reinterpret_cast<DWORD_PTR>(&paints));
  w.Show(SW_SHOWNORMAL);
  EXPECT_TRUE(testing::WaitUntil([&] {
    PumpFor(w, 50);
    return !paints.lastLines.empty();
  })) << "the pane is never painted";
  EXPECT_EQ(paints.lastLines.front(), kReady);
}

// The tooltip, made after the start-up checks, has the save path they showed.
TEST_F(FDebugWindow, TooltipHoldsTheStartUpSavePath) {
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  PumpFor(w, 50);
  EXPECT_EQ(w.SavePathTip(), folders_.saves.string() + "\\");
}

// A run over many characters goes into the pane in several parts while it reads the saves: at
// the end the pane holds every line once, however the parts fell.
TEST_F(FDebugWindow, LongRunLeavesEveryLineInThePaneOnce) {
  constexpr int kCharacters = 2000;
  for (int i = 0; i < kCharacters; ++i) {
    const std::string name = "C" + std::to_string(10000 + i);
    folders_.dir.WriteFile("saves/main/_" + name + "/player.gdc", testing::SaveFile(name));
  }
  TFDebug w(folders_.Environment());
  w.Show(SW_SHOWNORMAL);
  PostMessageW(w.FDebug, WM_COMMAND, MAKEWPARAM(kIdRun, BN_CLICKED),
               reinterpret_cast<LPARAM>(w.btnRun));
  const std::string verdict = "Tessaly.exe should execute OK with no issues";
  ASSERT_TRUE(testing::WaitUntil([&] {
    PumpFor(w, 100);
    return Lines(ControlText(w.meDebug)).back() == verdict;
  })) << Lines(ControlText(w.meDebug)).back();

  EXPECT_EQ(ControlText(w.meDebug) + "\r\n", w.WholeText());
  const std::vector<std::string> lines = Lines(ControlText(w.meDebug));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.ends_with(" OK"); }),
            kCharacters + 1);
  EXPECT_EQ(lines[lines.size() - 2],
            std::to_string(kCharacters + 1) + "/" + std::to_string(kCharacters + 1) +
                " Characters have been validated as genuine Grim Dawn characters");
  EXPECT_TRUE(IsWindowEnabled(w.btnRun));
}

// The save path as an INI written elsewhere holds it: root-relative, "/" between the names, a
// trailing "\\" (as the start-up adds one). The shell's folder dialog must open on it, not fail.
TEST_F(FDebugWindow, FolderDialogTakesTheSavePathAsTheIniHoldsIt) {
  const std::string full = folders_.saves.string();  // "C:\\...\\saves"
  std::string fromIni = full.substr(2) + "\\";
  for (char& c : fromIni)
    if (c == '\\') c = '/';
  fromIni.back() = '\\';
  const std::wstring root = std::filesystem::path(full).root_path().wstring();
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(root.c_str());  // the drive the root-relative path is on

  static bool shown = false;
  shown = false;
  // Cancels the dialog once it shows, from inside its own message loop.
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
    const HWND dialog = FindWindowW(nullptr, L"Select the GRIM DAWN Save Directory");
    if (dialog && IsWindowVisible(dialog)) {
      shown = true;
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  });
  const auto chosen = PickFolderDialog(nullptr, "Select the GRIM DAWN Save Directory", fromIni);
  KillTimer(nullptr, timer);
  SetCurrentDirectoryW(previous);
  EXPECT_TRUE(shown) << fromIni;
  EXPECT_EQ(chosen, std::nullopt) << "cancelled";
}

}  // namespace
}  // namespace tessaly::app
