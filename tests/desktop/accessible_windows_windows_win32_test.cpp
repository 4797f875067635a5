// Windows only: the windows as a screen reader meets them through Microsoft Active Accessibility
// (the objects AccessibleObjectFromWindow serves, their names and roles), and where the keyboard
// focus goes after a dialog. The Linux windows have the same table in their Qt test.
//
// Wine's gaps, which the checks work around rather than expect:
// - its window objects are stubs: a top-level window serves no children and no role of its own,
//   so the reading order is taken from the window tree that Windows' objects are built on;
// - its buttons come out with the role "client" rather than "push button" (names are served);
// - it serves no object for a static control at all, so a picture's name is read from the text
//   that Windows' object for the control reports.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/win32/fdebug.h"
#include "examples/widgets-gallery/win32/gallery.h"
#include "library/widgets/dialog.h"
#include "library/widgets/win32/log_viewer.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/session_folders.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"
#include "tests/widgets/win32/modal_driver.h"

namespace tessaly {
namespace {

using testing::DialogStep;
using testing::PerSystem;
using testing::WhenShown;

void Pump() {
  MSG msg;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

bool PumpUntil(const std::function<bool()>& done) {
  for (int tries = 0; tries < 300; ++tries) {
    if (done()) return true;
    Pump();
  }
  return done();
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool IsClass(HWND window, const wchar_t* name) {
  return _wcsicmp(ClassOf(window).c_str(), name) == 0;
}

std::wstring TextOf(HWND window) {
  return win32::Wide(win32::WindowText(window));
}

// The name and role of the control's own object, as a screen reader asks for them.
struct Spoken {
  bool served = false;
  std::wstring name;
  long role = 0;
  long children = 0;
};

Spoken Speak(HWND control) {
  Spoken s;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      !object)
    return s;
  s.served = true;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK && name) {
    s.name = name;
    SysFreeString(name);
  }
  VARIANT role;
  VariantInit(&role);
  if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) s.role = role.lVal;
  object->get_accChildCount(&s.children);
  object->Release();
  return s;
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> all;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM out) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

bool TakesTab(HWND control) {
  return (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(control);
}

// The controls the keyboard reaches, in the order of the window tree (children in creation
// order), which is the order Windows' objects hand a screen reader.
std::vector<HWND> ReadingOrder(HWND window) {
  std::vector<HWND> order;
  for (HWND w : Descendants(window))
    if (TakesTab(w)) order.push_back(w);
  return order;
}

std::vector<HWND> TabOrder(HWND window) {
  std::vector<HWND> order;
  HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
  for (HWND w = first; w && order.size() < 100;) {
    order.push_back(w);
    w = GetNextDlgTabItem(window, w, FALSE);
    if (w == first) break;
  }
  return order;
}

std::string Describe(HWND control) {
  std::wstring text = TextOf(control);
  if (text.size() > 30) text = text.substr(0, 30) + L"...";
  return win32::Narrow(ClassOf(control) + L" \"" + text + L"\"");
}

std::string Names(const std::vector<HWND>& controls) {
  std::string names;
  for (HWND c : controls) names += (names.empty() ? "" : ", ") + Describe(c);
  return names;
}

RECT PlaceOf(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return r;
}

// The label an eye reads for a field: the nearest visible text on its row to its left, else the
// nearest above it.
HWND VisibleLabelOf(HWND field) {
  const RECT f = PlaceOf(field);
  HWND left = nullptr, above = nullptr;
  LONG leftEdge = LONG_MIN, aboveEdge = LONG_MIN;
  for (HWND w : Descendants(GetAncestor(field, GA_ROOT))) {
    if (!IsClass(w, L"Static") || !IsWindowVisible(w) || TextOf(w).empty()) continue;
    const RECT r = PlaceOf(w);
    const LONG middle = (r.top + r.bottom) / 2;
    if (middle >= f.top && middle < f.bottom && r.right <= f.left && r.right > leftEdge) {
      left = w;
      leftEdge = r.right;
    } else if (r.bottom <= f.top && r.left < f.right && r.right > f.left && r.bottom > aboveEdge) {
      above = w;
      aboveEdge = r.bottom;
    }
  }
  return left ? left : above;
}

// A window of the table: how to open it (calling the check while it is shown) and the edits no
// label shows, by their place among the window's edits in tab order, with the name each is given.
struct WindowCase {
  const char* name;
  std::function<void(const std::function<void(HWND)>&)> open;
  std::map<int, std::wstring> unlabelled;
};

struct DebuggerFolders : testing::SessionFolders {
  app::SessionEnvironment Environment() const {
    return SessionFolders::Environment(dir / "tessaly-debugger.exe");
  }
};

void OpenModal(const std::function<void()>& call, const std::function<void(HWND)>& check) {
  bool checked = false;
  WhenShown driver({[&](HWND dialog) {
    checked = true;
    check(dialog);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  }});
  call();
  EXPECT_TRUE(checked) << "the window never showed";
}

const WindowCase kWindows[] = {
    {"main window",
     [](const std::function<void(HWND)>& check) {
       DebuggerFolders f;
       app::TFDebug w(f.Environment());
       w.Show(SW_SHOW);
       Pump();
       check(w.FDebug);
     },
     {{0, L"Report"}}},
    {"widgets gallery",
     [](const std::function<void(HWND)>& check) {
       WidgetsGallery g;
       ASSERT_TRUE(g.Create());
       g.Show();
       Pump();
       check(g.Handle());
     },
     {}},
    {"log viewer",
     [](const std::function<void(HWND)>& check) {
       TLogViewer viewer;
       viewer.SetLines({"one line", "another line"});
       viewer.Show();
       Pump();
       check(viewer.Handle());
     },
     {{0, L"Log"}}},
    // Word wrap makes the memo again.
    {"log viewer, word wrap toggled",
     [](const std::function<void(HWND)>& check) {
       TLogViewer viewer;
       viewer.SetLines({"one line", "another line"});
       viewer.Show();
       viewer.WordWrap1Click();
       Pump();
       check(viewer.Handle());
     },
     {{0, L"Log"}}},
    {"Get text",
     [](const std::function<void(HWND)>& check) {
       OpenModal(
           [] {
             bool cancelled = false;
             Dialog::GetText("Character", "Name of the character:", cancelled, "Brann");
           },
           check);
     },
     {}},
    {"Get password",
     [](const std::function<void(HWND)>& check) {
       OpenModal(
           [] {
             bool cancelled = false;
             Dialog::GetPassword("Log key", "Key of the log:", cancelled);
           },
           check);
     },
     {}},
    {"Get integer",
     [](const std::function<void(HWND)>& check) {
       OpenModal(
           [] {
             bool cancelled = false;
             Dialog::GetInteger("Level", "Character level:", cancelled, 50, 1, 100);
           },
           check);
     },
     {}},
    {"message",
     [](const std::function<void(HWND)>& check) {
       OpenModal([] { Dialog::Error("The save file cannot be opened.", false); }, check);
     },
     {}},
};

// What a screen reader would get wrong in the window, one line each.
std::vector<std::string> Faults(HWND window, const WindowCase& c) {
  std::vector<std::string> faults;
  const std::vector<HWND> reading = ReadingOrder(window);
  const std::vector<HWND> tabbing = TabOrder(window);
  if (reading != tabbing)
    faults.push_back("reading order " + Names(reading) + " is not the tab order " + Names(tabbing));
  int edits = 0;
  for (HWND control : tabbing) {
    const Spoken spoken = Speak(control);
    if (!spoken.served) {
      faults.push_back(Describe(control) + " serves no object");
      continue;
    }
    if (spoken.name.empty()) faults.push_back(Describe(control) + " has no name");
    if (!IsClass(control, L"Edit")) continue;
    const int place = edits++;
    const HWND label = VisibleLabelOf(control);
    const auto given = c.unlabelled.find(place);
    const std::wstring expected = given != c.unlabelled.end() ? given->second
                                  : label                     ? TextOf(label)
                                                              : L"";
    if (expected.empty()) {
      faults.push_back(Describe(control) + " has no label");
    } else if (spoken.name != expected) {
      faults.push_back(Describe(control) + " is read as \"" + win32::Narrow(spoken.name) +
                       "\", not \"" + win32::Narrow(expected) + "\"");
    }
    // Windows takes the name from the window made just before the edit; Wine looks further back
    // for a label, past other controls, so its name alone does not show this.
    const HWND before = GetWindow(control, GW_HWNDPREV);
    if (!expected.empty() && !(before && IsClass(before, L"Static") && TextOf(before) == expected))
      faults.push_back(Describe(control) + " comes after " +
                       (before ? Describe(before) : std::string("nothing")) +
                       ", not after its label");
  }
  return faults;
}

class AccessibleWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  }
};

TEST_F(AccessibleWindows, EveryControlIsNamedByItsLabelAndReadInTabOrder) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    bool checked = false;
    c.open([&](HWND window) {
      checked = true;
      std::string all;
      for (const std::string& fault : Faults(window, c)) all += fault + "\n";
      EXPECT_EQ(all, "");
    });
    EXPECT_TRUE(checked);
  }
}

// The message's picture is named for what it shows. Wine serves no object for a static control:
// its name is read from the text Windows' object reports.
TEST_F(AccessibleWindows, MessagePicturesAreNamed) {
  const struct {
    TMsgDlgType kind;
    const wchar_t* picture;
  } cases[] = {{mtError, L"Error"},
               {mtWarning, L"Warning"},
               {mtInformation, L"Information"},
               {mtConfirmation, L"Question"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(win32::Narrow(c.picture));
    std::vector<std::wstring> pictures;
    WhenShown driver({[&](HWND dialog) {
      for (HWND w : Descendants(dialog)) {
        if (!IsClass(w, L"Static") || (GetWindowLongW(w, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
          continue;
        const Spoken spoken = Speak(w);
        pictures.push_back(spoken.served ? spoken.name : TextOf(w));
        EXPECT_NE(SendMessageW(w, STM_GETICON, 0, 0), 0) << "the picture is still shown";
      }
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    }});
    Dialog::Custom("Go on?", c.kind, {mbOK}, mbOK, "", false, 0);
    EXPECT_EQ(pictures, std::vector<std::wstring>{c.picture});
  }
}

// What a screen reader is told of the main window's controls, Windows' objects beside Wine's. The
// status bar's panels are children of its object on Windows; Wine serves the bar as a plain
// window named by its first panel's text, so the log file's panel cannot be reached there.
TEST_F(AccessibleWindows, MainWindowControlsAndStatusBarPanels) {
  DebuggerFolders f;
  app::TFDebug w(f.Environment());
  w.Show(SW_SHOW);
  Pump();
  wchar_t version[128] = {};
  SendMessageW(w.StatusBar1, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(version));
  struct Case {
    const char* control;
    HWND window;
    PerSystem<long> role;
    PerSystem<long> children;
  };
  const Case cases[] = {
      // Wine: buttons come out as "client".
      {"Run Test", w.btnRun, {0, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CLIENT}, {0, 0}},
      {"Close", w.btnClose, {0, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CLIENT}, {0, 0}},
      {"report", w.meDebug, {0, ROLE_SYSTEM_TEXT}, {0, 0}},
      // Wine: a plain window without the panels as children.
      {"status bar", w.StatusBar1, {0, ROLE_SYSTEM_STATUSBAR, ROLE_SYSTEM_CLIENT}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const Spoken spoken = Speak(c.window);
    ASSERT_TRUE(spoken.served);
    EXPECT_EQ(spoken.role, c.role.Here());
    EXPECT_EQ(spoken.children, c.children.Here());
  }
  ASSERT_NE(std::wstring(version), L"");
  if (testing::RunningUnderWine()) {
    EXPECT_EQ(Speak(w.StatusBar1).name, std::wstring(version));
  }
}

HWND ButtonCaptioned(HWND window, const wchar_t* caption) {
  for (HWND w : Descendants(window))
    if (IsClass(w, L"Button") && TextOf(w) == caption) return w;
  return nullptr;
}

// The gallery opens with its first control focused; after each of the library's dialogs closes,
// the focus is back on the button that opened it (not on the window, where Tab starts over).
TEST_F(AccessibleWindows, FocusReturnsToTheButtonThatOpenedADialog) {
  WidgetsGallery g;
  ASSERT_TRUE(g.Create());
  g.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == g.Handle(); }));
  EXPECT_EQ(GetFocus(), ButtonCaptioned(g.Handle(), L"Error")) << "the first control";

  const DialogStep cancel = [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); };
  for (const wchar_t* opener :
       {L"Error", L"Custom", L"Get text", L"Get password", L"Get integer"}) {
    SCOPED_TRACE(win32::Narrow(opener));
    const HWND button = ButtonCaptioned(g.Handle(), opener);
    ASSERT_NE(button, nullptr);
    SetFocus(button);
    WhenShown driver({cancel});
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(driver.Ran());
    Pump();
    EXPECT_EQ(GetFocus(), button) << "focus on " << Describe(GetFocus());
  }
}

// The log viewer, shown modally by a log writer, gives the focus back as the dialogs do; the
// gallery's own viewer, a window of its own, leaves the gallery's focus where it was.
TEST_F(AccessibleWindows, FocusReturnsAfterTheLogViewer) {
  testing::OwnerWindow owner(100, 100, 300, 200);
  const HWND button =
      CreateWindowExW(0, L"BUTTON", L"Show log", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100,
                      30, owner.Get(), nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(owner.Get());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner.Get(); }));
  SetFocus(button);
  TLogViewer viewer;
  static HWND shown = nullptr;
  shown = viewer.Handle();
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) {
    if (IsWindowVisible(shown)) PostMessageW(shown, WM_CLOSE, 0, 0);
  });
  viewer.ShowModal("TessalyDebug.log", {"one line"});
  KillTimer(nullptr, timer);
  Pump();
  EXPECT_EQ(GetFocus(), button) << "focus on " << Describe(GetFocus());

  WidgetsGallery g;
  ASSERT_TRUE(g.Create());
  g.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == g.Handle(); }));
  const HWND opener = ButtonCaptioned(g.Handle(), L"Show a sample log");
  SetFocus(opener);
  SendMessageW(opener, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() != g.Handle(); }));
  const HWND log = GetForegroundWindow();
  PostMessageW(log, WM_CLOSE, 0, 0);
  SetForegroundWindow(g.Handle());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == g.Handle(); }));
  EXPECT_EQ(GetFocus(), opener) << "focus on " << Describe(GetFocus());
}

}  // namespace
}  // namespace tessaly
