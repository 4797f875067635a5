/*
 * Shows the widget library in a plain Win32 window and runs its message loop. Create registers the
 * window classes and creates the window; WM_CREATE builds all the controls before that call
 * returns. Each button's action is stored under its control id, where WM_COMMAND finds it, and
 * many actions report in one shared answer label. Run shows the window and offers each message to
 * the log viewer, then to the dialog keyboard handling, then to normal dispatch. WidgetsGallery at
 * the end forwards to Gallery, and its Create must succeed before Show or Run.
 */
#include "examples/widgets-gallery/win32/gallery.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "library/widgets/dialog.h"
#include "library/widgets/edit_spinner.h"
#include "library/widgets/win32/log_viewer.h"
#include "library/widgets/win32/win32_ui.h"
#include "library/widgets/win_misc_forms.h"

namespace tessaly {

namespace {

constexpr wchar_t kWindowClass[] = L"TessalyWidgetsGallery";
constexpr wchar_t kPanelClass[] = L"TessalyGalleryPanel";

std::vector<std::string> SampleLog() {
  return {"2026/12/15 09:14:02 - Tessaly Debugger 1.0.0.1 started",
          "2026/12/15 09:14:02 - Log file can be written",
          "2026/12/15 09:14:02 - Notes folder accepts a file",
          "2026/12/15 09:14:03 - Tessaly.ini can be written",
          "2026/12/15 09:14:09 - _Brann : valid character Brann",
          "2026/12/15 09:14:09 - _Ilsa : WARNING - name in file is Ilse",
          "2026/12/15 09:14:09 - _Orlan : ERROR - Invalid block ID",
          "2026/12/15 09:14:10 - 3 characters validated, issues found"};
}

// The quotes keep an accepted empty text, shown as "", apart from a cancelled prompt.
std::string Answer(const std::string& text, bool cancelled) {
  return cancelled ? "cancelled" : "\"" + text + "\"";
}

}  // namespace

// The gallery's window: group boxes of buttons and controls placed on a grid at 96 dpi, scaled
// to the window's dpi.
class Gallery {
 public:
  Gallery() = default;
  ~Gallery() {
    if (window_) {
      // The link to this object is cut first because DestroyWindow sends WM_DESTROY before it
      // returns. Without the link Proc leaves that message to DefWindowProcW, so no quit message
      // is posted and the dying object is not used.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      // The child controls go with the window, before the members are destroyed, so the font is
      // released only after the controls that use it.
      DestroyWindow(window_);
    }
  }
  // The window holds this object's address in GWLP_USERDATA, so the object must not be copied or
  // moved.
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // Returns false when a class cannot be registered or the window cannot be created.
  bool Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = &Gallery::Proc;
    main.hInstance = instance;
    main.hCursor = win32::SystemCursor(IDC_ARROW);
    main.hIcon = win32::SystemIcon(IDI_APPLICATION);
    // A class takes a system colour in place of a brush handle as the colour's index plus 1.
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszClassName = kWindowClass;
    // The panel of the form helpers shows its parent's background until it is given its own.
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = &Gallery::PanelProc;
    panel.hInstance = instance;
    panel.hCursor = main.hCursor;
    // This colour appears once PanelProc leaves the erasing to DefWindowProcW, which uses the
    // class brush.
    panel.hbrBackground = CreateSolidBrush(RGB(0xC8, 0xDC, 0xF0));
    panel.lpszClassName = kPanelClass;
    // A second gallery in the same process finds the classes registered.
    for (const WNDCLASSEXW* c : {&main, &panel}) {
      if (!RegisterClassExW(c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    }
    // `this` travels to WM_NCCREATE as the creation parameter. The size of 100 by 100 is
    // provisional, as Build sets the real one during this call. Without WS_VISIBLE the window
    // stays hidden until Show.
    window_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"Tessaly widgets gallery",
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                        CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    return window_ != nullptr;
  }

  HWND Handle() const { return window_; }

  // The focus starts on the first control, as in a dialog.
  void Show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    // ShowWindow may activate the window while saved_focus_ is still null, when WM_ACTIVATE has
    // nothing to restore, so the first focus is set here.
    if (HWND first = GetNextDlgTabItem(window_, nullptr, FALSE)) {
      saved_focus_ = first;
      SetFocus(first);
    }
  }

  int Run() {
    Show();
    MSG msg{};
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; testing for more than 0 ends the loop
    // on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      // The viewer is a window of its own, so it is asked before IsDialogMessageW, which serves
      // the gallery window.
      if (viewer_ && viewer_->PreTranslateMessage(msg)) continue;
      // Handles Tab, arrow and similar keys. A message it takes has already been dispatched and
      // must not go on to the calls below.
      if (IsDialogMessageW(window_, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The wParam of WM_QUIT is the code given to PostQuitMessage, 0 when the window is closed.
    return static_cast<int>(msg.wParam);
  }

 private:
  // Windows calls a plain function, so this is static and finds its object through GWLP_USERDATA.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<Gallery*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
      // Set here and not just from the result of CreateWindowExW, because Build uses window_
      // during WM_CREATE, before that call returns.
      self->window_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Gallery*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No object is linked for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, or
    // after the destructor has cut the link.
    if (!self) return DefWindowProcW(window, message, w, l);
    switch (message) {
      case WM_CREATE:
        self->Build();
        return 0;
      case WM_COMMAND:
        // The low word of wParam is the control id. An id without an action falls through to
        // DefWindowProcW.
        if (auto it = self->actions_.find(LOWORD(w)); it != self->actions_.end()) {
          it->second();
          return 0;
        }
        break;
      case WM_ACTIVATE:
        // The focused control is kept while another window is active (the log viewer, a message
        // shown elsewhere); the system would give the focus to the window itself.
        if (LOWORD(w) == WA_INACTIVE) {
          const HWND focus = GetFocus();
          // Only a control of this window is remembered; otherwise the earlier one is kept.
          if (focus && IsChild(window, focus)) self->saved_focus_ = focus;
        } else if (!HIWORD(w) && self->saved_focus_ && IsWindow(self->saved_focus_) &&
                   IsWindowEnabled(self->saved_focus_)) {
          // Reached only when the window is not minimised, which a non-zero high word would say.
          // Returning 0 keeps DefWindowProcW from moving the focus to the window itself.
          SetFocus(self->saved_focus_);
          return 0;
        }
        break;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
  }

  // While the panel lets its parent show through, it draws its parent's background.
  static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l) {
    // The style is read at each erase, so clearing it is enough to change the panel at its next
    // repaint.
    if (message == WM_ERASEBKGND && (GetWindowLongW(panel, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
      RECT r{};
      GetClientRect(panel, &r);
      // For WM_ERASEBKGND wParam is the device context. The parent's class brush is the
      // COLOR_BTNFACE + 1 value from Create, a form FillRect accepts as well.
      FillRect(reinterpret_cast<HDC>(w), &r,
               reinterpret_cast<HBRUSH>(GetClassLongPtrW(GetParent(panel), GCLP_HBRBACKGROUND)));
      // A non-zero result says the background is done, so the panel's own brush is not used.
      return 1;
    }
    return DefWindowProcW(panel, message, w, l);
  }

  // Turns a length of the 96 dpi layout into pixels: at 144 dpi, 12 becomes 18. It depends on
  // dpi_, which Build sets first.
  int S(int pixelsAt96) const { return win32::Scaled(pixelsAt96, dpi_); }

  // Takes position and size in 96 dpi units and scales them itself, so callers pass unscaled
  // numbers. The id goes in the menu argument, which holds the control id for a child window.
  HWND Child(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int width,
             int height, int id = 0, DWORD exStyle = 0, HWND parent = nullptr) {
    // Each in the dialog font; the numeric edits, made apart, keep their fixed-pitch one.
    HWND child = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, S(x),
                                 S(y), S(width), S(height), parent ? parent : window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    // The control does not take ownership of the font, so font_ must outlive it.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return child;
  }

  // Sent below every control once all are made (Build): an edit clipped around its siblings
  // would draw nothing under a group box above it.
  void Group(const wchar_t* caption, int x, int y, int width, int height) {
    groups_.push_back(Child(L"BUTTON", caption, BS_GROUPBOX, x, y, width, height));
  }

  HWND Button(const wchar_t* caption, int x, int y, std::function<void()> action,
              int width = kButtonWidth) {
    // Each button gets the next number, the first 1000 and the second 1001, and Proc looks up the
    // same number.
    const int id = next_id_++;
    actions_[id] = std::move(action);
    return Child(L"BUTTON", caption, WS_TABSTOP | BS_PUSHBUTTON, x, y, width, kButtonHeight, id);
  }

  HWND Label(const std::wstring& text, int x, int y, int width, int height = 16) {
    // SS_NOPREFIX shows an ampersand as it is instead of underlining the letter after it.
    return Child(L"STATIC", text, SS_LEFT | SS_NOPREFIX, x, y, width, height);
  }

  void SetAnswer(const std::string& text) { win32::SetWindowTextUtf8(answer_, text); }

  // Runs once, inside WM_CREATE. The dpi and font come first because S and Child use them. The
  // actions run later from the message loop, so they may use answer_ and panel_, which are made
  // further down.
  void Build() {
    dpi_ = win32::WindowDpi(window_);
    font_ = win32::DialogFont(dpi_);
    // The left column spans 12 to 278 and the right 290 to 590, which leaves 12 between them.
    constexpr int left = 12, right = 290, column = 266, wide = 300;

    // Message dialogs.
    int y = 10;
    // Button rows start 22 below the group's top and follow every 30: the third starts at 82 and
    // ends at 106, inside the height of 118.
    Group(L"Message dialogs", left, y, column, 118);
    Button(L"Error", left + 12, y + 22,
           [this] { Dialog::Error("The save file cannot be opened.", true, window_); });
    Button(L"Information", left + 136, y + 22,
           [this] { Dialog::Information("The log file is empty.", true, window_); });
    Button(L"Warning", left + 12, y + 52,
           [this] { Dialog::Warning("The character's name does not match.", true, window_); });
    Button(L"Confirm", left + 136, y + 52, [this] {
      const bool yes = Dialog::Confirm("Run the test again?", true, false, false, window_);
      SetAnswer(yes ? "Confirm: Yes" : "Confirm: No");
    });
    Button(L"Custom", left + 12, y + 82, [this] {
      const TModalResult r =
          Dialog::Custom("Retry reading the file?", mtError, {mbAbort, mbRetry, mbIgnore}, mbRetry,
                         "Read failed", false, kSoundError, window_);
      SetAnswer("Custom: modal result " + std::to_string(r));
    });
    Button(L"Custom (Cancel)", left + 136, y + 82, [this] {
      const TModalResult r =
          Dialog::Custom("Delete the old log files?", mtConfirmation, {mbOK, mbCancel}, mbCancel,
                         "Old logs", false, kSoundQuestion, window_);
      SetAnswer("Custom: modal result " + std::to_string(r));
    });

    // Input dialogs.
    y += 128;
    Group(L"Input dialogs", left, y, column, 148);
    Button(L"Get text", left + 12, y + 22, [this] {
      bool cancelled = false;
      const std::string s = Dialog::GetText(
          "Character", "Name of the character to look for:", cancelled, "Brann", window_);
      SetAnswer("GetText: " + Answer(s, cancelled));
    });
    Button(L"Get text (400 px)", left + 136, y + 22, [this] {
      bool cancelled = false;
      const std::string s =
          Dialog::GetText("Save folder", "Folder that holds main\\:", cancelled,
                          "C:\\Users\\Player\\Documents\\My Games\\Grim Dawn\\save", window_, 400);
      SetAnswer("GetText: " + Answer(s, cancelled));
    });
    // Only the length reaches the label, not the text typed.
    Button(L"Get password", left + 12, y + 52, [this] {
      bool cancelled = false;
      const std::string s =
          Dialog::GetPassword("Log key", "Key of the enciphered log:", cancelled, window_);
      SetAnswer("GetPassword: " + std::to_string(s.size()) + " characters" +
                (cancelled ? ", cancelled" : ""));
    });
    // On cancel the returned number is ignored and only the flag decides the answer.
    Button(L"Get integer", left + 136, y + 52, [this] {
      bool cancelled = false;
      const int n = Dialog::GetInteger("Level", "Character level (1 to 100):", cancelled, 50, 1,
                                       100, window_);
      SetAnswer(cancelled ? "GetInteger: cancelled" : "GetInteger: " + std::to_string(n));
    });
    Button(L"Long prompt", left + 12, y + 82, [this] {
      bool cancelled = false;
      const std::string s = Dialog::GetText(
          "Character",
          "Name of the character to look for, as the game shows it on the character selection "
          "screen; the folder of its save file holds the same name after an underscore:",
          cancelled, "Brann", window_);
      SetAnswer("GetText: " + Answer(s, cancelled));
    });
    answer_ = Label(L"Answers show here.", left + 12, y + 118, column - 24);

    // Log viewer.
    y += 158;
    Group(L"Log viewer", left, y, column, 58);
    Button(L"Show a sample log", left + 12, y + 22, [this] {
      // Made at the first click and then reused, so later clicks fill and show the same window.
      if (!viewer_) viewer_ = std::make_unique<TLogViewer>();
      viewer_->SetLines(SampleLog());
      SetWindowTextW(viewer_->Handle(), L"TessalyDebug.log");
      viewer_->Show();
    });
    const int leftBottom = y + 58;

    // Numeric edits and the spin edit.
    y = 10;
    // Comes back as the top of the next group: 10 + 206 + 120 = 336.
    y = BuildNumericEdits(right, y, wide);

    // Form helpers.
    Group(L"Form helpers", right, y, wide, 148);
    Button(L"Remove caption", right + 12, y + 22, [this] {
      WinMiscForms::RemoveFormCaption(window_);
      SetAnswer("RemoveFormCaption: the content keeps its size");
    });
    Button(L"Restore caption", right + 136, y + 22,
           [this] { WinMiscForms::RestoreFormCaption(window_); });
    // The answer is set after the lock, so this button also shows what becomes of a change made
    // while drawing is locked.
    Button(L"Lock drawing", right + 12, y + 52, [this] {
      WinMiscForms::FormLock(window_);
      SetAnswer("FormLock: this line shows once unlocked");
    });
    Button(L"Unlock drawing", right + 136, y + 52, [] { WinMiscForms::FormUnlock(); });
    // WS_EX_TRANSPARENT is the style PanelProc tests, so the panel starts with its parent's
    // background.
    panel_ = Child(kPanelClass, L"", WS_BORDER, right + 12, y + 86, 112, 48, 0, WS_EX_TRANSPARENT);
    Button(L"Panel colour", right + 136, y + 82, [this] {
      WinMiscForms::EnablePanelColor(panel_);
      RECT r{};
      GetWindowRect(panel_, &r);
      // GetWindowRect gives screen coordinates. A count of 1 converts only the left and top, which
      // is all that is used, into those of window_, the panel's parent.
      MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 1);
      const PixelPoint screen = WinMiscForms::ScreenCoords(panel_, {r.left, r.top});
      SetAnswer("Panel at (" + std::to_string(screen.x) + ", " + std::to_string(screen.y) +
                ") on the screen paints its own colour");
    });
    Button(L"Halt", right + 136, y + 112, [this] {
      // The Error is caught here because it must not pass out through Proc, which Windows calls.
      try {
        WinMiscForms::HaltApplication("The gallery stops here.", true);
      } catch (const Error&) {
        // The quit request ends the message loop.
      }
    });
    const int rightBottom = y + 148;

    for (HWND group : groups_) {
      SetWindowPos(group, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The client area ends 12 past the right column and the lower of the two bottoms, 354 and 484:
    // 602 by 496 at 96 dpi.
    RECT frame{0, 0, S(right + wide + 12), S(std::max(leftBottom, rightBottom) + 12)};
    AdjustWindowRectEx(&frame, GetWindowLongW(window_, GWL_STYLE), FALSE,
                       GetWindowLongW(window_, GWL_EXSTYLE));
    // AdjustWindowRectEx moves left and top below zero to make room for the frame, so the full
    // size is the difference of the edges, not right and bottom alone.
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  int BuildNumericEdits(int x, int y, int width);
  template <typename Edit>
  Edit* AddNumericRow(const wchar_t* caption, int x, int y, int right,
                      const std::function<void(Edit&)>& setUp);

  // Two buttons in a row start at 12 and 136 inside a group, so this width leaves 8 between them.
  static constexpr int kButtonWidth = 116;
  static constexpr int kButtonHeight = 24;

  HWND window_ = nullptr;
  HWND saved_focus_ = nullptr;  // the focused control while the window is not active
  HWND answer_ = nullptr;
  HWND panel_ = nullptr;
  UINT dpi_ = 96;
  win32::UniqueFont font_;
  std::map<int, std::function<void()>> actions_;
  // Far above IDOK (1) and IDCANCEL (2), which IsDialogMessageW can send for Enter and Escape, so
  // those ids find no action.
  int next_id_ = 1000;
  std::unique_ptr<TLogViewer> viewer_;
  // Holds each edit as a TEditInteger, spinners included. The vector may grow without moving the
  // edits, so the raw pointers from AddNumericRow stay valid.
  std::vector<std::unique_ptr<TEditInteger>> edits_;
  std::vector<HWND> groups_;
};

// A numeric edit set up by `setUp` in its row after its caption, with a label beside it that
// follows its value, up to `right`. The caption is made first: an edit takes its accessible name
// from the window made just before it.
template <typename Edit>
Edit* Gallery::AddNumericRow(const wchar_t* caption, int x, int y, int right,
                             const std::function<void(Edit&)>& setUp) {
  Label(caption, x, y + 3, 104);
  auto owned = std::make_unique<Edit>(window_);
  Edit* edit = owned.get();
  edits_.push_back(std::move(owned));
  // Runs before the bounds are read, because the notation set here can change the edit's width.
  setUp(*edit);
  const RECT bounds = edit->Bounds();
  const int width = bounds.right - bounds.left;
  // The width and height come from the edit already in pixels, so only the position is scaled.
  edit->SetBounds(S(x + 108), S(y), width, bounds.bottom - bounds.top);
  // Placed provisionally; the call below moves it once the edit's right end is known.
  HWND value = Label(L"value " + std::to_wstring(edit->Value()), x, y + 3, 100);
  // Beside the edit, however wide its notation made it.
  const int left = S(x + 108) + width + S(8);
  SetWindowPos(value, nullptr, left, S(y + 3), S(right) - left, S(16),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Set after setUp, so the first value comes from Value() above and this handles later changes.
  // It captures only the label's handle, not this object.
  edit->SetOnValueChange([value](TEditInteger*, std::int64_t, std::int64_t now) {
    SetWindowTextW(value, (L"value " + std::to_wstring(now)).c_str());
  });
  return edit;
}

// Stacks the two groups from y downwards and returns the y at which the next group may start.
int Gallery::BuildNumericEdits(int x, int y, int width) {
  const int top = y, right = x + width - 8;
  // From here x is the inner edge of the groups, so the Group calls take the 12 off again.
  x += 12;
  Group(L"Numeric edits", x - 12, top, width, 196);
  AddNumericRow<TEditInteger>(L"Decimal", x, y + 22, right, [](TEditInteger& e) {
    e.SetMaxChars(8);
    e.SetValue(-1250);
  });
  AddNumericRow<TEditInteger>(L"Hexadecimal", x, y + 50, right, [](TEditInteger& e) {
    e.SetKind(nHex);
    e.SetMaxChars(8);
    // The label beside the edit is always decimal, so this row starts as "value 12648430".
    e.SetValue(0xC0FFEE);
  });
  AddNumericRow<TEditInteger>(L"Hex, zero filled", x, y + 78, right, [](TEditInteger& e) {
    e.SetKind(nHex);
    e.SetMaxChars(4);
    e.SetStringZero(true);
    // 255 is FF, two digits short of the four allowed, which leaves places for the zero fill.
    e.SetValue(255);
  });
  AddNumericRow<TEditInteger>(L"Binary", x, y + 106, right, [](TEditInteger& e) {
    e.SetKind(nBinary);
    e.SetMaxChars(12);
    // 42 is 101010 in binary, six of the twelve characters allowed.
    e.SetValue(42);
  });
  AddNumericRow<TEditInteger>(L"No zero, no minus", x, y + 134, right, [](TEditInteger& e) {
    // The label reads Value() and not the edit's text, so it shows a number even where the edit
    // shows nothing.
    e.SetShowZero(false);
    e.SetAllowNegative(false);
  });
  // The key and paste handling do not consult ReadOnly: Up and Down still step it.
  AddNumericRow<TEditInteger>(L"Read only", x, y + 162, right, [](TEditInteger& e) {
    e.SetValue(1234);
    e.SetReadOnly(true);
  });

  // The height of the first group, 196, plus a gap of 10.
  y = top + 206;
  Group(L"Spin edit", x - 12, y, width, 110);
  AddNumericRow<TEditSpinner>(L"1 to 100, step 5", x, y + 22, right, [](TEditSpinner& e) {
    e.SetMaxChars(4);
    e.SetMin(1);
    e.SetMax(100);
    // Ten steps of 5 lead from 50 to exactly 100. Downwards the steps reach 5, and the next would
    // give 0, below the lower bound of 1.
    e.SetIncrement(5);
    e.SetValue(50);
  });
  AddNumericRow<TEditSpinner>(L"No range", x, y + 50, right, [](TEditSpinner& e) {
    e.SetMaxChars(6);
    e.SetValue(0);
  });
  // Read only, its Up and Down keys step by Increment, as its buttons do.
  AddNumericRow<TEditSpinner>(L"Read only", x, y + 78, right, [](TEditSpinner& e) {
    e.SetMaxChars(4);
    // Only the upper bound is set; the lower one stays as the spinner was made.
    e.SetMax(1000);
    e.SetIncrement(10);
    e.SetValue(100);
    e.SetReadOnly(true);
  });
  return y + 120;
}

// Makes the Gallery object but no window, so Handle returns null until Create is called.
WidgetsGallery::WidgetsGallery() : gallery_(std::make_unique<Gallery>()) {}
// Defaulted here, where Gallery is a complete type, as deleting it through the unique_ptr
// requires.
WidgetsGallery::~WidgetsGallery() = default;

bool WidgetsGallery::Create() {
  return gallery_->Create();
}
HWND WidgetsGallery::Handle() const {
  return gallery_->Handle();
}
// For a caller with its own message loop; Run shows the window itself.
void WidgetsGallery::Show() {
  gallery_->Show();
}
// Blocks until the thread gets WM_QUIT, which closing the window posts, and returns the exit code.
int WidgetsGallery::Run() {
  return gallery_->Run();
}

}  // namespace tessaly
