#include "library/widgets/win32/log_viewer.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "library/system/win_misc.h"
#include "library/widgets/win32/embedded_icons.h"
#include "library/widgets/win32/thread_windows.h"

namespace tessaly {

namespace {

constexpr wchar_t kFormClass[] = L"TessalyLogViewer";
constexpr UINT_PTR kBootstrapTimer = 1;
constexpr UINT kBootstrapInterval = 10;
constexpr int kToolbarEdge = 2;  // the etched border around the tool bar

// The images of ToolbarImages, in list order.
enum Image { imgCopy, imgExit, imgFind, imgWordWrap, kImageCount };

std::string_view ImagePng(int image) {
  switch (image) {
    case imgCopy:
      return win32::icons::copy_png();
    case imgExit:
      return win32::icons::exit_png();
    case imgFind:
      return win32::icons::find_png();
    default:
      return win32::icons::wordwrap_png();
  }
}

// The find dialog's library is loaded when a search first asks for it: a program that never
// shows a log does not load it (and the printing libraries behind it) at start.
HWND ShowFindDialog(FINDREPLACEW* request) {
  using FindTextFn = HWND(WINAPI*)(FINDREPLACEW*);
  static const auto findText = reinterpret_cast<FindTextFn>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"comdlg32.dll"), "FindTextW")));
  return findText ? findText(request) : nullptr;
}

// The menu items that show a picture of ToolbarImages.
struct MenuImage {
  HMENU TLogViewer::*menu;
  WORD command;
  Image image;
};
constexpr MenuImage kMenuImages[] = {
    {&TLogViewer::File1, TLogViewer::idExit1, imgExit},
    {&TLogViewer::Edit1, TLogViewer::idCopy1, imgCopy},
    {&TLogViewer::Search1, TLogViewer::idFind1, imgFind},
    {&TLogViewer::Font1, TLogViewer::idWordWrap1, imgWordWrap},
};

const wchar_t* ToolHint(UINT_PTR command) {
  switch (command) {
    case TLogViewer::idbtnCopy:
      return L"Copy Text to Clipboard";
    case TLogViewer::idFindBtn:
      return L"Find Text";
    case TLogViewer::idWordWrap2:
      return L"Toggle Word Wrapping";
    default:
      return nullptr;
  }
}

// A system without Courier New gets another fixed-pitch font, so that columns stay aligned.
win32::UniqueFont MemoFont(UINT dpi) {
  return win32::DesignFont(L"Courier New", 12, dpi, false, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
}

UINT FindMessage() {
  static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
  return message;
}

void RegisterFormClass(WNDPROC proc) {
  static std::once_flag once;
  std::call_once(once, [proc] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = win32::Instance();
    windowClass.hCursor = win32::SystemCursor(IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    windowClass.hIcon = win32::SystemIcon(IDI_APPLICATION);
    RegisterClassExW(&windowClass);
  });
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

}  // namespace

TLogViewer::TLogViewer() {
  RegisterFormClass(&FormProc);
  // No owner window: the viewer stands on its own on the task bar.
  form_ = CreateWindowExW(0, kFormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                          CW_USEDEFAULT, 800, 600, nullptr, nullptr, win32::Instance(), this);
  dpi_ = win32::WindowDpi(form_);
  BuildImages();
  CreateMenus();
  CreateToolbar();
  CreateMemo(false);
  StatusBar1 = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                               0, 0, 0, 0, form_, nullptr, win32::Instance(), nullptr);
  SendMessageW(StatusBar1, SB_SIMPLE, TRUE, 0);
  SendMessageW(StatusBar1, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(L""));

  findRequest_.lStructSize = sizeof(findRequest_);
  findRequest_.hwndOwner = form_;
  findRequest_.hInstance = win32::Instance();
  findRequest_.Flags = FR_DOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
  findRequest_.lpstrFindWhat = findWhat_;
  findRequest_.wFindWhatLen = static_cast<WORD>(std::size(findWhat_));

  SizeForClient();
}

TLogViewer::~TLogViewer() {
  modalRunning_ = false;
  if (FindDialog1 && IsWindow(FindDialog1)) DestroyWindow(FindDialog1);
  if (form_) {
    SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    DestroyWindow(form_);
  }
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  if (ToolbarImages) ImageList_Destroy(ToolbarImages);
}

// ---------------------------------------------------------------------------------------------
// Building the window

void TLogViewer::BuildImages() {
  const int side = win32::Scaled(16, dpi_);
  HIMAGELIST images = ImageList_Create(side, side, ILC_COLOR32, kImageCount, 0);
  std::vector<win32::UniqueBitmap> menuImages;
  for (int i = 0; i < kImageCount; ++i) {
    win32::UniqueBitmap bitmap = win32::PngBitmap(ImagePng(i), side);
    // Drawn in dark lines, Copy and Find would vanish on a high-contrast scheme's black face:
    // they take the scheme's colours, as the spin arrows do.
    if (i == imgCopy || i == imgFind) {
      win32::PaintInTwoColours(bitmap.get(), GetSysColor(COLOR_BTNTEXT),
                               GetSysColor(COLOR_BTNFACE));
    }
    ImageList_Add(images, bitmap.get(), nullptr);
    menuImages.push_back(std::move(bitmap));
  }
  if (ToolbarImages) ImageList_Destroy(ToolbarImages);
  ToolbarImages = images;
  menuImages_ = std::move(menuImages);
}

void TLogViewer::ShowImages() {
  if (Toolbar) {
    SendMessageW(Toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(ToolbarImages));
    InvalidateRect(Toolbar, nullptr, TRUE);
  }
  // The menus draw the bitmaps they were given, which BuildImages has just replaced.
  for (const MenuImage& item : kMenuImages) {
    const HMENU menu = this->*item.menu;
    if (!menu) continue;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = menuImages_[static_cast<size_t>(item.image)].get();
    SetMenuItemInfoW(menu, item.command, FALSE, &info);
  }
}

void TLogViewer::CreateMenus() {
  struct Item {
    HMENU* menu;
    const wchar_t* menuCaption;
    WORD command;
    const wchar_t* caption;  // with the shortcut's text after a tab
    BYTE key;
  };
  const Item items[] = {
      {&File1, L"&File", idExit1, L"E&xit\tCtrl+X", 'X'},
      {&Edit1, L"&Edit", idCopy1, L"&Copy\tCtrl+Ins", VK_INSERT},
      {&Search1, L"&Search", idFind1, L"&Find\tCtrl+F", 'F'},
      {&Font1, L"For&mat", idWordWrap1, L"&Word Wrap\tCtrl+W", 'W'},
  };
  MainMenu1 = CreateMenu();
  std::vector<ACCEL> shortcuts;
  for (const Item& item : items) {
    *item.menu = CreatePopupMenu();
    AppendMenuW(*item.menu, MF_STRING, item.command, item.caption);
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(*item.menu), item.menuCaption);
    shortcuts.push_back({FCONTROL | FVIRTKEY, item.key, item.command});
  }
  ShowImages();
  SetMenu(form_, MainMenu1);
  accelerators_ = CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size()));
}

void TLogViewer::CreateToolbar() {
  Toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                            WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                            0, 0, 0, 0, form_, nullptr, win32::Instance(), nullptr);
  SendMessageW(Toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(Toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(ToolbarImages));
  TBBUTTON buttons[] = {
      {imgCopy, idbtnCopy, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {imgFind, idFindBtn, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {imgWordWrap, idWordWrap2, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, 0},
  };
  SendMessageW(Toolbar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  SendMessageW(Toolbar, TB_AUTOSIZE, 0, 0);
}

void TLogViewer::CreateMemo(bool wrap) {
  std::wstring text;
  DWORD selStart = 0, selEnd = 0;
  bool focused = false;
  if (Memo) {
    text = MemoText();
    SendMessageW(Memo, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    focused = GetFocus() == Memo;
    DestroyWindow(Memo);
  }
  // An edit control takes its wrapping from its style when it is made. The selection stays
  // visible while the find dialog has the focus.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                ES_AUTOVSCROLL | ES_NOHIDESEL;
  if (!wrap) style |= WS_HSCROLL | ES_AUTOHSCROLL;
  // No label shows above the memo; a screen reader names an edit by the label made just before
  // it, so a hidden one does, and a memo made again takes its place right after it.
  if (!memoLabel_) {
    memoLabel_ = CreateWindowExW(0, L"STATIC", L"Log", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, form_,
                                 nullptr, win32::Instance(), nullptr);
  }
  Memo = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(), style, 0, 0, 0, 0, form_, nullptr,
                         win32::Instance(), nullptr);
  SetWindowPos(Memo, memoLabel_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(Memo, EM_SETLIMITTEXT, 0, 0);
  if (!memoFont_) memoFont_ = MemoFont(dpi_);
  SendMessageW(Memo, WM_SETFONT, reinterpret_cast<WPARAM>(memoFont_.get()), FALSE);
  SetWindowSubclass(Memo, &MemoProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(Memo, EM_SETSEL, selStart, selEnd);
  LayOut();
  if (focused) SetFocus(Memo);
}

int TLogViewer::ToolbarBandHeight() const {
  const DWORD size = static_cast<DWORD>(SendMessageW(Toolbar, TB_GETBUTTONSIZE, 0, 0));
  return HIWORD(size) + 2 * kToolbarEdge;
}

void TLogViewer::LayOut() {
  if (!Memo || !Toolbar || !StatusBar1) return;
  RECT client{};
  GetClientRect(form_, &client);
  SendMessageW(StatusBar1, WM_SIZE, 0, 0);
  const RECT status = WindowRect(StatusBar1);
  const int statusHeight = status.bottom - status.top;
  const int band = ToolbarBandHeight();
  MoveWindow(Toolbar, kToolbarEdge, kToolbarEdge, client.right - 2 * kToolbarEdge,
             band - 2 * kToolbarEdge, TRUE);
  MoveWindow(Memo, 0, band, client.right, std::max(0L, client.bottom - band - statusHeight), TRUE);
  RECT edge{0, 0, client.right, band};
  InvalidateRect(form_, &edge, TRUE);
}

// Client area 792 x 546 at 96 dots per inch; the menu bar lies outside it.
void TLogViewer::SizeForClient() {
  const int width = win32::Scaled(792, dpi_), height = win32::Scaled(546, dpi_);
  RECT frame = WindowRect(form_);
  SetWindowPos(form_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Measured rather than computed: a menu bar that wraps takes more than one line.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client{};
    GetClientRect(form_, &client);
    frame = WindowRect(form_);
    const int w = (frame.right - frame.left) + width - client.right;
    const int h = (frame.bottom - frame.top) + height - client.bottom;
    SetWindowPos(form_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---------------------------------------------------------------------------------------------
// Showing

void TLogViewer::SetLines(const std::vector<std::string>& lines) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += L"\r\n";
    text += win32::Wide(lines[i]);
  }
  SendMessageW(Memo, WM_SETREDRAW, FALSE, 0);
  SetWindowTextW(Memo, text.c_str());
  SendMessageW(Memo, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Memo, nullptr, TRUE);
}

void TLogViewer::Show() {
  if (!placed_) {
    // Opens centred on the screen; later showings keep where the user put it.
    placed_ = true;
    const RECT frame = WindowRect(form_);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    SetWindowPos(form_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(form_, SW_SHOW);
  SetForegroundWindow(form_);
}

void TLogViewer::ShowModal(const std::string& caption, const std::vector<std::string>& lines) {
  win32::SetWindowTextUtf8(form_, caption);
  SetLines(lines);
  SetCursor(win32::SystemCursor(IDC_ARROW));
  const win32::FocusGivenBack focus;
  {
    win32::ThreadWindowsDisabled others(form_);
    modalRunning_ = true;
    Show();
    MSG msg;
    while (modalRunning_) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got <= 0) {
        // The program is ending: the quit message belongs to the loop outside.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (PreTranslateMessage(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    modalRunning_ = false;
  }
  // Hidden after the others are enabled again, so that one of them becomes the active window.
  CloseFindDialog();
  ShowWindow(form_, SW_HIDE);
}

bool TLogViewer::PreTranslateMessage(MSG& msg) {
  if (FindDialog1 && IsWindow(FindDialog1) && IsDialogMessageW(FindDialog1, &msg)) return true;
  if (msg.hwnd == form_ || IsChild(form_, msg.hwnd)) {
    return TranslateAcceleratorW(form_, accelerators_, &msg) != 0;
  }
  return false;
}

POINT TLogViewer::MemoScreenOrigin() const {
  POINT origin{0, 0};
  ClientToScreen(Memo, &origin);
  return origin;
}

std::wstring TLogViewer::MemoText() const {
  const int length = GetWindowTextLengthW(Memo);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(Memo, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

void TLogViewer::FormShow() {
  bootstrapActive_ = true;
  SetTimer(form_, kBootstrapTimer, kBootstrapInterval, nullptr);
}

// Shortly after showing: the pane has its size, so the end of the log can be scrolled into view.
void TLogViewer::BootstrapTimer() {
  KillTimer(form_, kBootstrapTimer);
  bootstrapActive_ = false;
  SetCursor(win32::SystemCursor(IDC_ARROW));
  SetFocus(Memo);
  const int end = GetWindowTextLengthW(Memo);
  SendMessageW(Memo, EM_SETSEL, end, end);
  SendMessageW(Memo, EM_SCROLLCARET, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TLogViewer::Exit1Click() {
  SendMessageW(form_, WM_CLOSE, 0, 0);
}

void TLogViewer::CloseForm() {
  CloseFindDialog();
  if (modalRunning_) {
    modalRunning_ = false;  // ShowModal hides the window once its loop has ended
  } else {
    ShowWindow(form_, SW_HIDE);
  }
}

void TLogViewer::Copy1Click() {
  DWORD start = 0, end = 0;
  SendMessageW(Memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (end <= start) return;
  const std::wstring text = MemoText();
  if (start >= text.size()) return;
  WinMisc::CopyToClipboard(win32::Narrow(std::wstring_view(text).substr(start, end - start)));
}

bool TLogViewer::Memo2KeyDown(WPARAM key) {
  if (key == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    SendMessageW(Memo, EM_SETSEL, 0, -1);
    return true;
  }
  return false;
}

void TLogViewer::WordWrap1Click() {
  const bool wrap = !(GetMenuState(Font1, idWordWrap1, MF_BYCOMMAND) & MF_CHECKED);
  CheckMenuItem(Font1, idWordWrap1, MF_BYCOMMAND | (wrap ? MF_CHECKED : MF_UNCHECKED));
  CreateMemo(wrap);
}

void TLogViewer::Find1Click() {
  bool down = (findRequest_.Flags & FR_DOWN) != 0;
  if (FindDialog1) down = IsDlgButtonChecked(FindDialog1, rad2) == BST_CHECKED;
  DWORD selStart = 0;
  SendMessageW(Memo, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), 0);
  const std::wstring text = MemoText();
  down = search_.Start(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()),
      static_cast<int>(selStart), down);
  findRequest_.Flags = (findRequest_.Flags & ~FR_DOWN) | (down ? FR_DOWN : 0);
  if (FindDialog1) {
    CheckRadioButton(FindDialog1, rad1, rad2, down ? rad2 : rad1);
  } else {
    findRequest_.Flags &= ~(FR_FINDNEXT | FR_DIALOGTERM);
    FindDialog1 = ShowFindDialog(&findRequest_);
  }
  if (!FindDialog1) return;
  POINT corner = MemoScreenOrigin();
  corner.x += win32::Scaled(20, dpi_);
  corner.y += win32::Scaled(20, dpi_);
  SetWindowPos(FindDialog1, HWND_TOP, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(FindDialog1);
  if (HWND what = GetDlgItem(FindDialog1, edt1)) {
    SetFocus(what);
    SendMessageW(what, EM_SETSEL, 0, -1);
  }
}

void TLogViewer::FindDialog1Find(const FINDREPLACEW& request) {
  const std::wstring_view term = request.lpstrFindWhat ? request.lpstrFindWhat : L"";
  const auto match = search_.FindNext(
      std::u16string_view(reinterpret_cast<const char16_t*>(term.data()), term.size()),
      (request.Flags & FR_DOWN) != 0);
  if (!match) {
    CloseFindDialog();
    return;
  }
  SetFocus(Memo);
  SendMessageW(Memo, EM_SETSEL, match->start, match->start + match->length);
  SendMessageW(Memo, EM_SCROLLCARET, 0, 0);
}

// The dialog may be in the middle of its own Find Next: hidden now, and asked to end itself
// (which tells the owner FR_DIALOGTERM) once that has returned.
void TLogViewer::CloseFindDialog() {
  if (!FindDialog1) return;
  if (IsWindow(FindDialog1)) {
    ShowWindow(FindDialog1, SW_HIDE);
    PostMessageW(FindDialog1, WM_COMMAND, IDCANCEL, 0);
  }
  FindDialog1 = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CALLBACK TLogViewer::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TLogViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && self->form_ == window) return self->HandleMessage(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TLogViewer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FindMessage()) {
    const auto* request = reinterpret_cast<const FINDREPLACEW*>(lParam);
    if (request->Flags & FR_DIALOGTERM) {
      FindDialog1 = nullptr;
    } else if (request->Flags & FR_FINDNEXT) {
      FindDialog1Find(*request);
    }
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case idExit1:
          Exit1Click();
          return 0;
        case idCopy1:
        case idbtnCopy:
          Copy1Click();
          return 0;
        case idFind1:
        case idFindBtn:
          Find1Click();
          return 0;
        case idWordWrap1:
        case idWordWrap2:
          WordWrap1Click();
          return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (const wchar_t* hint = ToolHint(header->idFrom)) {
          tip->lpszText = const_cast<wchar_t*>(hint);
          tip->hinst = nullptr;
        }
        return 0;
      }
      break;
    }
    case WM_SHOWWINDOW:
      if (wParam) FormShow();
      break;
    case WM_TIMER:
      if (wParam == kBootstrapTimer) {
        BootstrapTimer();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (Memo) SetFocus(Memo);
      return 0;
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(form_, &paint);
      RECT client{};
      GetClientRect(form_, &client);
      RECT band{0, 0, client.right, ToolbarBandHeight()};
      DrawEdge(dc, &band, EDGE_ETCHED, BF_RECT);
      EndPaint(form_, &paint);
      return 0;
    }
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      memoFont_ = MemoFont(dpi_);
      SendMessageW(Memo, WM_SETFONT, reinterpret_cast<WPARAM>(memoFont_.get()), TRUE);
      BuildImages();
      ShowImages();
      SendMessageW(Toolbar, TB_AUTOSIZE, 0, 0);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(form_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SYSCOLORCHANGE:
      BuildImages();
      ShowImages();
      // Common controls learn of the change only from their parent.
      for (HWND control : {Toolbar, StatusBar1}) {
        if (control) SendMessageW(control, WM_SYSCOLORCHANGE, wParam, lParam);
      }
      return 0;
    case WM_CLOSE:
      CloseForm();
      return 0;
  }
  return DefWindowProcW(form_, message, wParam, lParam);
}

LRESULT CALLBACK TLogViewer::MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
  auto* viewer = reinterpret_cast<TLogViewer*>(self);
  if (message == WM_KEYDOWN && viewer->Memo2KeyDown(wParam)) return 0;
  // The character of a consumed Ctrl+A would otherwise reach the control.
  if (message == WM_CHAR && wParam == 1 && GetKeyState(VK_CONTROL) < 0) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &MemoProc, 0);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace tessaly
