// The message window on Windows: a dialog made in memory whose controls the library creates and
// places by the shared message layout; the dialog manager runs the modal loop, Tab, Enter and Esc.
#include "library/widgets/dialog.h"

#include <windows.h>

#include <string>
#include <vector>

#include "library/files/files.h"
#include "library/widgets/message_buttons.h"
#include "library/widgets/message_layout.h"
#include "library/widgets/win32/dialog_frame.h"
#include "library/widgets/win32/thread_windows.h"
#include "library/widgets/win32/win32_ui.h"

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
    const win32::FocusGivenBack focus;
    HWND owner = request_.centreIn ? GetAncestor(request_.centreIn, GA_ROOT) : nullptr;
    // Without a window to stay above, the message holds up the whole thread, as Qt's does.
    if (!owner) DisableThreadWindows();
    const INT_PTR result =
        win32::RunDialog(owner, &MessageWindow::Proc, reinterpret_cast<LPARAM>(this));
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
    HINSTANCE instance = win32::Instance();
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
      // The text names the picture for a screen reader (set later, it would load an icon of
      // that name instead).
      iconControl =
          CreateWindowExW(0, L"STATIC", win32::Wide(MessageKindPictureName(request_.type)).c_str(),
                          WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, size, size, dialog,
                          win32::ControlId(kIconId), instance, nullptr);
      SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
      measures.icon = {size, size};
    }
    // SS_EDITCONTROL: the control wraps inside a word too long for a line, as the measure does.
    HWND text = CreateWindowExW(0, L"STATIC", request_.message.c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0,
                                0, 0, 0, dialog, win32::ControlId(kTextId), instance, nullptr);
    std::vector<HWND> buttons;
    const std::vector<MessageButton> kinds = MessageButtonsOf(request_.buttons);
    for (const MessageButton& b : kinds) {
      DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
      if (buttons.empty()) style |= WS_GROUP;
      HWND button = CreateWindowExW(0, L"BUTTON", win32::Wide(b.caption).c_str(), style, 0, 0, 0, 0,
                                    dialog, win32::ControlId(ButtonId(b)), instance, nullptr);
      // The button's name, for whoever looks at the window from outside.
      SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(b.name));
      buttons.push_back(button);
    }
    win32::SetFontOfAll(dialog, font_.get());

    HFONT font = font_.get();
    measures.units = win32::AverageCharSize(font);
    const HMONITOR monitor = request_.centreIn
                                 ? MonitorFromWindow(request_.centreIn, MONITOR_DEFAULTTOPRIMARY)
                                 : win32::PrimaryMonitor();
    measures.workAreaWidth = win32::WorkAreaOf(monitor).width;
    for (const MessageButton& b : kinds) {
      measures.captionWidths.push_back(win32::CaptionExtent(font, win32::Wide(b.caption)).cx);
    }
    measures.text = [font, &message = request_.message](int maxWidth) {
      const SIZE size = win32::WrappedTextExtent(font, message, maxWidth);
      return PixelSize{size.cx, size.cy};
    };
    const MessageLayout layout = LayOutMessage(measures);
    if (iconControl) win32::MoveControl(iconControl, layout.icon);
    win32::MoveControl(text, layout.text);
    for (size_t i = 0; i < buttons.size(); ++i) win32::MoveControl(buttons[i], layout.buttons[i]);

    win32::PlaceDialog(dialog, request_.centreIn, win32::SizeFrameToClient(dialog, layout.client));

    // The focused button is the default one: Enter presses it.
    const auto focused = FocusedMessageButton(request_.buttons, request_.requestedDefault);
    HWND first = buttons.empty() ? nullptr : buttons.front();
    HWND chosen = focused ? GetDlgItem(dialog, ButtonId(MessageButtonOf(*focused))) : first;
    if (chosen) {
      SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(chosen)), 0);
      SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(chosen), TRUE);
    }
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
