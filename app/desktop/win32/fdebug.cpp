#include "app/desktop/win32/fdebug.h"

#include <commctrl.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <thread>
#include <utility>

#include "app/desktop/core/main_window_layout.h"
#include "app/desktop/core/path_elision.h"
#include "app/desktop/win32/folder_dialog.h"
#include "app/desktop/win32/resource_ids.h"
#include "library/widgets/dialog.h"
#include "library/widgets/window_placement.h"

namespace tessaly::app {

namespace {

constexpr wchar_t kPanelClass[] = L"TFDebugPanel";
// Posted by ClickRunWhenReady: the click is made by the message loop, not before it runs.
constexpr UINT kMsgClickRun = WM_APP + 1;
// Posted by the thread that read the game's item catalogue.
constexpr UINT kMsgCatalogueRead = WM_APP + 2;
// Posted once the start-up report is in the pane.
constexpr UINT kMsgAfterStart = WM_APP + 3;
// How often the pane takes the lines a run has added: often enough to follow the run, seldom
// enough that repainting it costs the run nothing to speak of.
constexpr DWORD kRunFlushMs = 40;

win32::UniqueIcon Picture(int id, int size) {
  return win32::UniqueIcon(static_cast<HICON>(LoadImageW(win32::Instance(), MAKEINTRESOURCEW(id),
                                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// The frame around a client area of the given size at `dpi`.
SIZE FrameSize(DWORD style, DWORD exStyle, int clientWidth, int clientHeight, UINT dpi) {
  RECT r{0, 0, clientWidth, clientHeight};
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (!adjustForDpi || !adjustForDpi(&r, style, FALSE, exStyle, dpi))
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  return {r.right - r.left, r.bottom - r.top};
}

void MoveTo(HWND control, const PixelRect& r) {
  MoveWindow(control, r.x, r.y, r.width, r.height, TRUE);
}

}  // namespace

TFDebug::TFDebug(SessionEnvironment environment, CatalogueSource itemCatalogue)
    : window_thread_(GetCurrentThreadId()), catalogue_source_(std::move(itemCatalogue)) {
  static const bool registered = [] {
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = &TFDebug::WindowProc;
    main.hInstance = win32::Instance();
    main.hCursor = win32::SystemCursor(IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.hIcon = static_cast<HICON>(LoadImageW(win32::Instance(), MAKEINTRESOURCEW(IDI_PROGRAM),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    main.hIconSm = static_cast<HICON>(LoadImageW(win32::Instance(), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    main.lpszClassName = kFDebugClass;
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = &TFDebug::PanelProc;
    panel.hInstance = win32::Instance();
    panel.hCursor = main.hCursor;
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = kPanelClass;
    return RegisterClassExW(&main) != 0 && RegisterClassExW(&panel) != 0;
  }();
  (void)registered;

  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  const PixelSize design = MainWindowClientSize(96);
  FDebug = CreateWindowExW(WS_EX_CONTROLPARENT, kFDebugClass, L"Tessaly Debugger", style,
                           CW_USEDEFAULT, CW_USEDEFAULT, design.width, design.height, nullptr,
                           nullptr, win32::Instance(), this);
  CreateControls();
  ApplyDpi(win32::WindowDpi(FDebug));
  PlaceOnScreen();

  session_ = std::make_unique<DebugSession>(*this, std::move(environment));
}

TFDebug::~TFDebug() {
  // A window destroyed without being closed still releases its log writer first.
  if (shown_ && !closed_) FormClose();
  catalogue_.reset();  // before the window goes: the reading thread posts to it
  if (FDebug) {
    SetWindowLongPtrW(FDebug, GWLP_USERDATA, 0);
    DestroyWindow(FDebug);
  }
}

void TFDebug::CreateControls() {
  const auto child = [this](HWND parent, DWORD exStyle, const wchar_t* cls, const wchar_t* text,
                            DWORD style, int id) {
    return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), win32::Instance(),
                           this);
  };
  // Creation order is tab order: the panel (Run, Path, Close) comes before the pane.
  StatusBar1 =
      child(FDebug, 0, STATUSCLASSNAMEW, nullptr,
            SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, kIdStatusBar);
  pnButtons = child(FDebug, WS_EX_CONTROLPARENT, kPanelClass, nullptr, WS_CLIPCHILDREN, kIdButtons);
  // A path longer than the room left of Close loses its middle (ShowSavePath); SS_NOTIFY lets
  // the tooltip see the mouse over it.
  lbSavePath = child(pnButtons, 0, L"STATIC", save_path_.c_str(),
                     SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, kIdSavePath);
  btnRun = child(pnButtons, 0, L"BUTTON", L"Run Test", WS_TABSTOP | BS_PUSHBUTTON, kIdRun);
  btnPath =
      child(pnButtons, 0, L"BUTTON", L"Character Save Path", WS_TABSTOP | BS_PUSHBUTTON, kIdPath);
  btnClose = child(pnButtons, 0, L"BUTTON", L"&Close", WS_TABSTOP | BS_PUSHBUTTON, kIdClose);
  // No label precedes the pane on the screen; a screen reader names an edit by the label made
  // just before it, so a hidden one does.
  CreateWindowExW(0, L"STATIC", L"Report", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, FDebug, nullptr,
                  win32::Instance(), nullptr);
  meDebug = child(FDebug, WS_EX_CLIENTEDGE, L"EDIT", L"",
                  WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                      ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL,
                  kIdPane);
  // No limit but memory: a run over thousands of characters fills the pane.
  SendMessageW(meDebug, EM_SETLIMITTEXT, 0, 0);
  SetWindowSubclass(meDebug, &TFDebug::PaneProc, 1, reinterpret_cast<DWORD_PTR>(this));
  paneBrush_ = GetSysColorBrush(COLOR_WINDOW);
  saved_focus_ = btnRun;
}

// The save path whole, however much of it the label has room for. A popup window of its own,
// made once the start-up report is in the pane: nobody points at the label before.
void TFDebug::CreateSavePathTip() {
  if (savePathTip_ || !FDebug) return;
  savePathTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FDebug,
                                 nullptr, win32::Instance(), nullptr);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = pnButtons;
  tool.uId = reinterpret_cast<UINT_PTR>(lbSavePath);
  SendMessageW(savePathTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  UpdateSavePathTip();
}

void TFDebug::UpdateSavePathTip() {
  if (!savePathTip_) return;
  std::wstring whole = save_path_;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = pnButtons;
  tool.uId = reinterpret_cast<UINT_PTR>(lbSavePath);
  tool.lpszText = whole.data();
  SendMessageW(savePathTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TFDebug::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  font_ = win32::DialogFont(dpi);
  win32::SetFontOfAll(FDebug, font_.get());
  const MainWindowLayout layout = LayOutMainWindow({0, 0}, static_cast<int>(dpi));
  runPicture_ = Picture(IDI_RUN, layout.buttonPictureSize);
  pathPicture_ = Picture(IDI_FOLDER, layout.buttonPictureSize);
  closePicture_ = Picture(IDI_CLOSE, layout.closePictureSize);
  SendMessageW(btnRun, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(runPicture_.get()));
  SendMessageW(btnPath, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(pathPicture_.get()));
  SendMessageW(btnClose, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(closePicture_.get()));
  // Panel 0 shows the version in 100 pixels; panel 1 takes the rest of the bar.
  int parts[2] = {layout.statusVersionWidth, -1};
  SendMessageW(StatusBar1, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  Layout();
}

// Client area 849 x 578 at 96 dpi, the frame centred on its screen's work area and kept inside
// it, smaller where the screen is (never below the least size).
void TFDebug::PlaceOnScreen() {
  const DWORD style = GetWindowLongW(FDebug, GWL_STYLE);
  const DWORD exStyle = GetWindowLongW(FDebug, GWL_EXSTYLE);
  const auto frameOf = [&](PixelSize client) {
    const SIZE frame = FrameSize(style, exStyle, client.width, client.height, dpi_);
    return PixelSize{frame.cx, frame.cy};
  };
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(FDebug, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const PixelRect placed =
      CentredWithinArea({work.left, work.top, work.right - work.left, work.bottom - work.top},
                        frameOf(MainWindowClientSize(static_cast<int>(dpi_))),
                        frameOf(MainWindowMinimumClientSize(static_cast<int>(dpi_))));
  SetWindowPos(FDebug, nullptr, placed.x, placed.y, placed.width, placed.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

MainWindowLayout TFDebug::CurrentLayout() const {
  RECT client{};
  GetClientRect(FDebug, &client);
  return LayOutMainWindow({client.right, client.bottom}, static_cast<int>(dpi_));
}

void TFDebug::Layout() {
  const MainWindowLayout layout = CurrentLayout();
  MoveTo(StatusBar1, layout.statusBar);
  MoveTo(pnButtons, layout.panel);
  MoveTo(meDebug, layout.pane);
  MoveTo(btnRun, layout.run);
  MoveTo(btnPath, layout.path);
  MoveTo(btnClose, layout.close);
  ShowSavePath(layout);
}

// The label is as large as its text, as an auto-sized label is, but never reaches Close: a path
// too long for the room loses folders from its middle. The whole label is painted again, since
// its text may change where it does not grow.
void TFDebug::ShowSavePath(const MainWindowLayout& layout) {
  HFONT font = font_.get();
  const auto width = [font](std::string_view text) {
    return static_cast<int>(win32::TextExtent(font, win32::Wide(text)).cx);
  };
  const std::wstring shown =
      win32::Wide(ElidePathMiddle(win32::Narrow(save_path_), layout.savePathRoom, width));
  SetWindowTextW(lbSavePath, shown.c_str());
  const SIZE extent = win32::TextExtent(font, shown.empty() ? L" " : shown);
  MoveWindow(lbSavePath, layout.savePathLabel.x, layout.savePathLabel.y,
             std::min<int>(extent.cx, layout.savePathRoom), extent.cy, TRUE);
  InvalidateRect(lbSavePath, nullptr, TRUE);
}

void TFDebug::Show(int showCommand) {
  ShowWindow(FDebug, showCommand);
  if (shown_) return;
  shown_ = true;
  // Painted once the checks have filled the pane: a first paint of an empty pane would only
  // hold up the report. What the report does not need waits for the message loop.
  FormShow();
  PostMessageW(FDebug, kMsgAfterStart, 0, 0);
}

int TFDebug::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslate(msg)) continue;
    if (IsDialogMessageW(FDebug, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

bool TFDebug::PreTranslate(const MSG& msg) {
  // Enter presses the focused button, as Space does; the dialog navigation would press the
  // window's default instead.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    const HWND focus = GetFocus();
    if ((focus == btnRun || focus == btnPath || focus == btnClose) && IsWindowEnabled(focus)) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

// --- DebugView -------------------------------------------------------------------------------

void TFDebug::AppendLine(const std::string& line) {
  const std::lock_guard lock(lines_mutex_);
  lines_.Append(line);
}

void TFDebug::FlushLines() {
  std::string added;
  {
    const std::lock_guard lock(lines_mutex_);
    if (!lines_.HasUnshown()) return;
    added = lines_.AnyShown() ? "\r\n" : "";
    added += lines_.TakeUnshown("\r\n");
  }
  const std::wstring wide = win32::Wide(added);
  const int end = GetWindowTextLengthW(meDebug);
  SendMessageW(meDebug, EM_SETSEL, end, end);
  SendMessageW(meDebug, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  // The caret follows the last line, so the pane shows it.
  SendMessageW(meDebug, EM_SCROLLCARET, 0, 0);
}

void TFDebug::ClearLines() {
  OnWindowThread([this] {
    {
      const std::lock_guard lock(lines_mutex_);
      lines_.Clear();
    }
    SetWindowTextW(meDebug, L"");
  });
}

std::string TFDebug::WholeText() const {
  const std::lock_guard lock(lines_mutex_);
  return lines_.WholeText();
}

void TFDebug::SetStatusText(int panel, const std::string& text) {
  if (!OnWindowThread([&] { SetStatusText(panel, text); })) return;
  // A leading tab centres the version in its panel.
  const std::wstring shown = (panel == 0 ? L"\t" : L"") + win32::Wide(text);
  SendMessageW(StatusBar1, SB_SETTEXTW, panel == 0 ? 0 : 1,
               reinterpret_cast<LPARAM>(shown.c_str()));
}

void TFDebug::SetRunEnabled(bool enabled) {
  if (!OnWindowThread([&] { SetRunEnabled(enabled); })) return;
  run_enabled_ = enabled;
  UpdateButtonStates();
}

void TFDebug::SetPathEnabled(bool enabled) {
  if (!OnWindowThread([&] { SetPathEnabled(enabled); })) return;
  path_enabled_ = enabled;
  UpdateButtonStates();
}

void TFDebug::SetButtonPanelEnabled(bool enabled) {
  if (!OnWindowThread([&] { SetButtonPanelEnabled(enabled); })) return;
  // Disabling the panel takes the focus from its button; that button gets it back.
  if (!enabled && panel_enabled_) {
    const HWND focus = GetFocus();
    if (focus && IsChild(pnButtons, focus)) panel_focus_ = focus;
  }
  panel_enabled_ = enabled;
  UpdateButtonStates();
  if (enabled && panel_focus_) {
    if (IsWindowEnabled(panel_focus_)) SetFocus(panel_focus_);
    panel_focus_ = nullptr;
  }
}

// A button works when it is enabled itself and the panel holding it is; a disabled panel shows
// its buttons disabled too.
void TFDebug::UpdateButtonStates() {
  EnableWindow(btnRun, run_enabled_ && panel_enabled_);
  EnableWindow(btnPath, path_enabled_ && panel_enabled_);
  EnableWindow(btnClose, panel_enabled_);
  EnableWindow(pnButtons, panel_enabled_);
}

void TFDebug::SetSavePathLabel(const std::string& text) {
  if (!OnWindowThread([&] { SetSavePathLabel(text); })) return;
  save_path_ = win32::Wide(text);
  UpdateSavePathTip();
  ShowSavePath(CurrentLayout());
}

std::string TFDebug::SavePathTip() {
  CreateSavePathTip();
  std::wstring buffer(4096, L'\0');
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = pnButtons;
  tool.uId = reinterpret_cast<UINT_PTR>(lbSavePath);
  tool.lpszText = buffer.data();
  SendMessageW(savePathTip_, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&tool));
  return win32::Narrow(buffer.c_str());
}

bool TFDebug::UseSaveFolder(const std::string& folder) {
  if (!path_enabled_ || !panel_enabled_) return false;
  preset_folder_.ChooseWith(folder, [this] { btnPathClick(); });
  return true;
}

void TFDebug::ClickRunWhenReady() {
  PostMessageW(FDebug, kMsgClickRun, 0, 0);
}

std::optional<std::string> TFDebug::PickFolder(const std::string& title,
                                               const std::string& startFolder) {
  std::optional<std::string> chosen;
  if (!OnWindowThread([&] { chosen = PickFolder(title, startFolder); })) return chosen;
  if (preset_folder_.Answer()) return preset_folder_.Answer();
  FlushLines();
  return PickFolderDialog(FDebug, title, startFolder);
}

void TFDebug::ProcessPendingEvents() {
  if (!OnWindowThread([this] { ProcessPendingEvents(); })) return;
  FlushLines();
  // Paints and other window work only: a click queued now must not start a second handler
  // inside the running one.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0,
                      PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsInput(msg.message)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// --- events ----------------------------------------------------------------------------------

LRESULT CALLBACK TFDebug::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TFDebug*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || self->FDebug != window) return DefWindowProcW(window, message, w, l);
  return self->OnMessage(message, w, l);
}

LRESULT CALLBACK TFDebug::PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l) {
  // The buttons report to the panel; the window handles them.
  if (message == WM_COMMAND) return SendMessageW(GetParent(panel), message, w, l);
  return DefWindowProcW(panel, message, w, l);
}

LRESULT CALLBACK TFDebug::PaneProc(HWND pane, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Tab leaves the pane, and coming in by Tab does not select the whole report.
      const LRESULT code = DefSubclassProc(pane, message, w, l);
      return code & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_HASSETSEL);
    }
    case WM_KEYDOWN:
      if (w == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        SendMessageW(pane, EM_SETSEL, 0, -1);
        return 0;
      }
      break;
    case WM_CHAR:
      if (w == 1) return 0;  // Ctrl+A's character: already handled as a key
      break;
    default:
      break;
  }
  return DefSubclassProc(pane, message, w, l);
}

LRESULT TFDebug::OnMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      if (FDebug == nullptr) break;  // still being created
      // Smaller, Close would cover the other buttons and the pane would have no room.
      const PixelSize minimum = MainWindowMinimumClientSize(static_cast<int>(dpi_));
      RECT least{0, 0, minimum.width, minimum.height};
      AdjustWindowRectEx(&least, GetWindowLongW(FDebug, GWL_STYLE), FALSE,
                         GetWindowLongW(FDebug, GWL_EXSTYLE));
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      info->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
      return 0;
    }
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(w));
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(FDebug, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      // The read-only pane keeps the colours of a text pane, not of a label.
      if (reinterpret_cast<HWND>(l) == meDebug) {
        const HDC dc = reinterpret_cast<HDC>(w);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(paneBrush_);
      }
      break;
    case WM_ACTIVATE:
      // The focused control is the window's to keep while another window is active, as a dialog
      // keeps it; the system would give the focus to the window itself.
      if (LOWORD(w) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(FDebug, focus)) saved_focus_ = focus;
      } else if (!HIWORD(w)) {
        const HWND target = saved_focus_ && IsWindow(saved_focus_) && IsWindowEnabled(saved_focus_)
                                ? saved_focus_
                                : nullptr;
        if (target) {
          SetFocus(target);
          return 0;
        }
      }
      break;
    case WM_SETCURSOR:
      if (handlers_.DroppingInput()) {
        SetCursor(win32::SystemCursor(IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(w) == BN_CLICKED && !handlers_.Busy()) {
        switch (LOWORD(w)) {
          case kIdRun:
            btnRunClick();
            return 0;
          case kIdPath:
            btnPathClick();
            return 0;
          case kIdClose:
            PostMessageW(FDebug, WM_CLOSE, 0, 0);
            return 0;
          default:
            break;
        }
      }
      break;
    case kMsgAfterStart:
      CreateSavePathTip();
      if (running_off_thread_) {
        catalogue_start_waiting_ = true;
      } else {
        ReadItemCatalogue();
      }
      return 0;
    case kMsgCatalogueRead:
      // The session is the run's while it goes on.
      if (running_off_thread_) {
        catalogue_waiting_ = true;
      } else {
        TakeItemCatalogue();
      }
      return 0;

    case kMsgClickRun:
      if (!handlers_.Busy() && run_enabled_ && panel_enabled_) btnRunClick();
      return 0;
    case WM_CLOSE:
      if (!handlers_.MayClose()) return 0;
      if (shown_ && !closed_) FormClose();
      DestroyWindow(FDebug);
      return 0;
    case WM_DESTROY:
      FDebug = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(FDebug, message, w, l);
}

// --- HandlerWindow ---------------------------------------------------------------------------

void TFDebug::ShowHandlerError(const std::string& message) {
  Dialog::Error(message, true, FDebug);
}

void TFDebug::BeginDroppingInput() {
  cursor_before_handler_ = SetCursor(win32::SystemCursor(IDC_WAIT));
}

void TFDebug::EndDroppingInput() {
  DropQueuedInput();
  SetCursor(cursor_before_handler_ ? cursor_before_handler_ : win32::SystemCursor(IDC_ARROW));
}

void TFDebug::DropQueuedInput() {
  MSG msg;
  // A first look lets the system fetch what is still on its way to the queue.
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE);
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    if (!IsInput(msg.message)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The user's requests to close count as input too: the window manager's close box comes as a
  // posted close command (under Wine as much as Alt+F4). Handled now, they meet a window that may
  // not close. A program's own WM_CLOSE stays queued.
  while (PeekMessageW(&msg, FDebug, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
    DispatchMessageW(&msg);
}

void TFDebug::FormShow() {
  handlers_.RunUser([this] { session_->FormShow(); });
}

// A slow game folder must not keep the window from painting the report or the user from
// starting a run: the run does not need the names.
void TFDebug::ReadItemCatalogue() {
  if (!catalogue_source_ || session_->Blocked()) return;
  const HWND window = FDebug;  // the reading thread does not look at the member
  catalogue_ = std::make_unique<CatalogueLoader>(
      std::move(catalogue_source_), [window] { PostMessageW(window, kMsgCatalogueRead, 0, 0); });
}

void TFDebug::TakeItemCatalogue() {
  const game_data::CatalogueChoice* choice = catalogue_ ? catalogue_->Result() : nullptr;
  if (choice && choice->text) session_->UseItemCatalogue(*choice->text);
}

void TFDebug::FormClose() {
  closed_ = true;
  handlers_.Run([this] { session_->FormClose(); });
}

void TFDebug::btnRunClick() {
  handlers_.RunUser([this] { RunOffWindowThread([this] { session_->btnRunClick(); }); });
}

void TFDebug::MakeWaitingCall() {
  const std::function<void()>* call = nullptr;
  {
    const std::lock_guard lock(call_mutex_);
    call = call_;
  }
  if (!call) return;
  (*call)();
  {
    const std::lock_guard lock(call_mutex_);
    call_ = nullptr;
  }
  call_made_.notify_all();
}

bool TFDebug::OnWindowThread(const std::function<void()>& call) {
  if (GetCurrentThreadId() == window_thread_) return true;
  // An error stays on the thread that made the call, not in the window procedure.
  std::exception_ptr failure;
  const std::function<void()> guarded = [&] {
    try {
      call();
    } catch (...) {
      failure = std::current_exception();
    }
  };
  // Handed over to the run's wait, not sent as a message: a sent message would let this thread
  // answer every message sent to it meanwhile, other programs' too.
  {
    std::unique_lock lock(call_mutex_);
    call_ = &guarded;
    SetEvent(call_waiting_.Get());
    call_made_.wait(lock, [this] { return call_ == nullptr; });
  }
  if (failure) std::rethrow_exception(failure);
  return false;
}

// A run reads every save on a thread of its own while this one puts the report's lines into the
// pane as they come: the pane's control takes about as long to fill as the run takes to read
// thousands of saves, and one after the other they took twice as long. The handler ends with
// the run, as it did when the run went on here; what the user does meanwhile is dropped.
void TFDebug::RunOffWindowThread(const std::function<void()>& work) {
  const platform::win32::OwnedHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::exception_ptr failure;
  running_off_thread_ = true;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    SetEvent(done.Get());
  });
  // The window answers nothing meanwhile, as when the run went on here: it makes the calls
  // the run asks for and takes the run's lines into the pane.
  const HANDLE waitFor[] = {done.Get(), call_waiting_.Get()};
  DWORD lastFlush = GetTickCount();
  while (true) {
    const DWORD since = GetTickCount() - lastFlush;
    const DWORD wait = since >= kRunFlushMs ? 0 : kRunFlushMs - since;
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, wait);
    if (woken == WAIT_OBJECT_0) break;
    if (woken == WAIT_OBJECT_0 + 1) MakeWaitingCall();
    if (GetTickCount() - lastFlush >= kRunFlushMs) {
      FlushLines();
      lastFlush = GetTickCount();
    }
  }
  worker.join();
  running_off_thread_ = false;
  if (catalogue_start_waiting_) {
    catalogue_start_waiting_ = false;
    ReadItemCatalogue();
  }
  if (catalogue_waiting_) {
    catalogue_waiting_ = false;
    TakeItemCatalogue();
  }
  if (failure) std::rethrow_exception(failure);
}

void TFDebug::btnPathClick() {
  handlers_.RunUser([this] { session_->btnPathClick(); });
}

}  // namespace tessaly::app
