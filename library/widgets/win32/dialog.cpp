// The message window on Windows: a dialog made in memory whose controls the library creates and
// places by the shared message layout; the dialog manager runs the modal loop, Tab, Enter and Esc.
#include "library/widgets/dialog.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "library/core/files.h"
#include "library/widgets/message_buttons.h"
#include "library/widgets/message_layout.h"
#include "library/widgets/win32/win32_ui.h"
#include "library/widgets/window_placement.h"

namespace tessaly {

namespace {

constexpr int kIconId = 100;
constexpr int kTextId = 101;
// The icon's edge at 96 dpi, the system's large icon.
constexpr int kIconSizeAt96 = 32;

// A button's control ID is its modal result; Help, which closes nothing, has the system's IDHELP.
int ButtonId(const MessageButton& b) {
  return b.result != mrNone ? b.result : IDHELP;
}

PixelRect ToPixels(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

PixelRect WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(monitor, &info);
  return ToPixels(info.rcWork);
}

HMONITOR PrimaryMonitor() {
  return MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

const void* KindIcon(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return IDI_WARNING;
    case mtError:
      return IDI_ERROR;
    case mtInformation:
      return IDI_INFORMATION;
    case mtConfirmation:
      return IDI_QUESTION;
    case mtCustom:
      break;
  }
  return nullptr;
}

// The version resource's product name, else the program file's name without its extension.
std::string ApplicationTitle() {
  std::vector<std::string> info;
  Files::VersionList(info, "");
  const std::string key = "ProductName=";
  for (const std::string& entry : info) {
    if (entry.starts_with(key) && entry.size() > key.size()) return entry.substr(key.size());
  }
  std::string name = Files::SelfName();
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

struct MessageRequest {
  std::wstring message;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  TMsgDlgBtn requestedDefault;
  std::wstring caption;
  int helpContext;
  HWND centreIn;
};

// The window's state while it is shown.
class MessageWindow {
 public:
  explicit MessageWindow(const MessageRequest& request) : request_(request) {}
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  TModalResult Show() {
    // No controls in the template: they are made and placed in WM_INITDIALOG, in pixels.
    alignas(4) std::array<WORD, 12> dialogTemplate{};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate[0] = LOWORD(style);
    dialogTemplate[1] = HIWORD(style);
    // Extended style, no items, position and size 0, no menu, the dialog class, an empty title.
    HWND owner = request_.centreIn ? GetAncestor(request_.centreIn, GA_ROOT) : nullptr;
    // Without a window to stay above, the message holds up the whole thread, as Qt's does.
    if (!owner) DisableThreadWindows();
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
        owner, &MessageWindow::Proc, reinterpret_cast<LPARAM>(this));
    EnableThreadWindows();
    return result == -1 ? mrNone : static_cast<TModalResult>(result);
  }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      reinterpret_cast<MessageWindow*>(lParam)->Build(dialog);
      return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
      case WM_COMMAND:
        self->Command(dialog, LOWORD(wParam));
        return TRUE;
      case WM_CLOSE:
        // The close box answers Cancel whatever buttons there are.
        self->Finish(dialog, mrCancel);
        return TRUE;
      default:
        return FALSE;
    }
  }

  void Command(HWND dialog, int id) {
    if (id == IDCANCEL && !request_.buttons.Contains(mbCancel)) {
      // Esc without a Cancel button: No, else OK, else closed as Cancel.
      const auto escape = EscapeMessageButton(request_.buttons);
      Finish(dialog, escape ? MessageButtonOf(*escape).result : mrCancel);
      return;
    }
    // Enter without a default button reports IDOK, whether or not there is an OK button.
    if (id == IDHELP || !GetDlgItem(dialog, id)) return;
    Finish(dialog, id);
  }

  void Finish(HWND dialog, TModalResult result) {
    // Enabled again before the window goes, so that activation returns to them.
    EnableThreadWindows();
    EndDialog(dialog, result);
  }

  void Build(HWND dialog) {
    const UINT dpi = win32::WindowDpi(dialog);
    font_ = win32::DialogFont(dpi);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    SetWindowContextHelpId(dialog, static_cast<DWORD>(request_.helpContext));
    const std::wstring caption = !request_.caption.empty() ? request_.caption
                                 : request_.type == mtCustom
                                     ? win32::Wide(ApplicationTitle())
                                     : win32::Wide(MessageKindCaption(request_.type));
    SetWindowTextW(dialog, caption.c_str());

    MessageMeasures measures;
    HWND iconControl = nullptr;
    if (const void* kind = KindIcon(request_.type)) {
      const int size = win32::Scaled(kIconSizeAt96, dpi);
      icon_ = win32::SystemIcon(kind, size);
      iconControl = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0,
                                    size, size, dialog, ControlId(kIconId), instance, nullptr);
      SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
      measures.icon = {size, size};
    }
    // SS_EDITCONTROL: the control wraps inside a word too long for a line, as the measure does.
    HWND text = CreateWindowExW(0, L"STATIC", request_.message.c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0,
                                0, 0, 0, dialog, ControlId(kTextId), instance, nullptr);
    std::vector<HWND> buttons;
    const std::vector<MessageButton> kinds = MessageButtonsOf(request_.buttons);
    for (const MessageButton& b : kinds) {
      DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
      if (buttons.empty()) style |= WS_GROUP;
      HWND button = CreateWindowExW(0, L"BUTTON", win32::Wide(b.caption).c_str(), style, 0, 0, 0, 0,
                                    dialog, ControlId(ButtonId(b)), instance, nullptr);
      // The button's name, for whoever looks at the window from outside.
      SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(b.name));
      buttons.push_back(button);
    }
    win32::SetFontOfAll(dialog, font_.get());

    HFONT font = font_.get();
    measures.units = win32::AverageCharSize(font);
    const HMONITOR monitor = request_.centreIn
                                 ? MonitorFromWindow(request_.centreIn, MONITOR_DEFAULTTOPRIMARY)
                                 : PrimaryMonitor();
    measures.workAreaWidth = WorkAreaOf(monitor).width;
    for (const MessageButton& b : kinds) {
      measures.captionWidths.push_back(win32::CaptionExtent(font, win32::Wide(b.caption)).cx);
    }
    measures.text = [font, &message = request_.message](int maxWidth) {
      const SIZE size = win32::WrappedTextExtent(font, message, maxWidth);
      return PixelSize{size.cx, size.cy};
    };
    const MessageLayout layout = LayOutMessage(measures);
    if (iconControl) Move(iconControl, layout.icon);
    Move(text, layout.text);
    for (size_t i = 0; i < buttons.size(); ++i) Move(buttons[i], layout.buttons[i]);

    Place(dialog, FrameFor(dialog, layout.client));

    // The focused button is the default one: Enter presses it.
    const auto focused = FocusedMessageButton(request_.buttons, request_.requestedDefault);
    HWND first = buttons.empty() ? nullptr : buttons.front();
    HWND chosen = focused ? GetDlgItem(dialog, ButtonId(MessageButtonOf(*focused))) : first;
    if (chosen) {
      SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(chosen)), 0);
      SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(chosen), TRUE);
    }
  }

  static HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

  static void Move(HWND control, const PixelRect& r) {
    MoveWindow(control, r.x, r.y, r.width, r.height, FALSE);
  }

  // Sizes the window to the client size and answers its frame's size: whatever the caption and
  // borders take is read back from the window rather than predicted.
  static PixelSize FrameFor(HWND dialog, PixelSize client) {
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(dialog, nullptr, 0, 0, client.width, client.height, flags);
    RECT window{}, inner{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &inner);
    const PixelSize frame{client.width + (window.right - window.left) - inner.right,
                          client.height + (window.bottom - window.top) - inner.bottom};
    SetWindowPos(dialog, nullptr, 0, 0, frame.width, frame.height, flags);
    return frame;
  }

  void Place(HWND dialog, PixelSize frame) const {
    std::optional<PixelRect> over;
    if (request_.centreIn) {
      RECT r{};
      GetWindowRect(request_.centreIn, &r);
      over = ToPixels(r);
    }
    PixelPoint topLeft = DialogTopLeft(over, WorkAreaOf(PrimaryMonitor()), frame);
    const RECT landing{topLeft.x, topLeft.y, topLeft.x + frame.width, topLeft.y + frame.height};
    topLeft = KeptInsideArea(WorkAreaOf(MonitorFromRect(&landing, MONITOR_DEFAULTTONEAREST)),
                             topLeft, frame);
    SetWindowPos(dialog, nullptr, topLeft.x, topLeft.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void DisableThreadWindows() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM self) -> BOOL {
          if (IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            reinterpret_cast<MessageWindow*>(self)->disabled_.push_back(window);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
  }

  void EnableThreadWindows() {
    for (HWND window : disabled_) {
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    disabled_.clear();
  }

  const MessageRequest& request_;
  win32::UniqueFont font_;
  win32::UniqueIcon icon_;
  std::vector<HWND> disabled_;
};

}  // namespace

void Dialog::ToolkitBeep(unsigned kind) {
  MessageBeep(kind);
}

TModalResult Dialog::ShowMessageDialog(const std::string& AMessageStr, TMsgDlgType ADlgType,
                                       TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                                       const std::string& ACaption, int AHelpContext,
                                       TWindowHandle ACenterInForm) {
  const MessageRequest request{win32::Wide(AMessageStr), ADlgType,     AButtons,     ADefaultButton,
                               win32::Wide(ACaption),    AHelpContext, ACenterInForm};
  MessageWindow window(request);
  return window.Show();
}

}  // namespace tessaly
