#include "library/widgets/win32/prompt_window.h"

#include "library/widgets/win32/dialog_frame.h"

namespace tessaly::win32 {

namespace {

// An edit given its text and selection before it had a width scrolled the text out of sight to
// show the caret, and a new width does not scroll it back: from the start again, with the same
// selection (which shows the caret's end only where the text is too long for the field).
void ScrollEntryToStart(HWND entry) {
  DWORD start = 0, end = 0;
  SendMessageW(entry, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SendMessageW(entry, EM_SETSEL, 0, 0);
  SendMessageW(entry, EM_SCROLLCARET, 0, 0);
  SendMessageW(entry, EM_SETSEL, start, end);
  SendMessageW(entry, EM_SCROLLCARET, 0, 0);
}

}  // namespace

PromptWindow::PromptWindow(const std::string& caption, const std::string& prompt, HWND centreIn,
                           bool ownedByCentre)
    : caption_(Wide(caption)),
      prompt_(Wide(prompt)),
      centreIn_(centreIn),
      owner_(ownedByCentre && centreIn ? GetAncestor(centreIn, GA_ROOT) : nullptr) {}

bool PromptWindow::Show() {
  const FocusGivenBack focus;
  const INT_PTR result = RunDialog(owner_, &PromptWindow::Proc, reinterpret_cast<LPARAM>(this));
  others_.reset();
  return result == IDOK;
}

INT_PTR CALLBACK PromptWindow::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    reinterpret_cast<PromptWindow*>(lParam)->Build(dialog);
    return FALSE;  // the focus is set
  }
  auto* self = reinterpret_cast<PromptWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self) return FALSE;
  switch (message) {
    case WM_COMMAND:
      // Enter reports IDOK and Esc IDCANCEL, as the buttons do.
      if (LOWORD(wParam) == IDOK) {
        self->Confirmed(GetDlgItem(dialog, kPromptEntryId));
        self->Finish(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        self->Finish(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      self->Finish(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

void PromptWindow::Finish(HWND dialog, int result) {
  // Enabled again before the window goes, so that activation returns to them.
  others_.reset();
  EndDialog(dialog, result);
}

void PromptWindow::Build(HWND dialog) {
  if (!owner_) others_.emplace(dialog);
  const UINT dpi = WindowDpi(dialog);
  font_ = DialogFont(dpi);
  HINSTANCE instance = win32::Instance();
  SetWindowTextW(dialog, caption_.c_str());

  // Made in tab order: the entry first, then the buttons. Each control takes the dialog's font
  // but the entry, which may keep a font of its own.
  HFONT font = font_.get();
  // SS_EDITCONTROL: the label wraps inside a word too long for a line, as the measure does.
  HWND label = CreateWindowExW(0, L"STATIC", prompt_.c_str(),
                               WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0, 0,
                               0, 0, dialog, ControlId(kPromptLabelId), instance, nullptr);
  HWND entry = MakeEntry(dialog, font, dpi);
  HWND ok = CreateWindowExW(0, L"BUTTON", L"Ok",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 0,
                            0, 0, dialog, ControlId(IDOK), instance, nullptr);
  HWND cancel =
      CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                      0, 0, 0, 0, dialog, ControlId(IDCANCEL), instance, nullptr);
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (HWND control : {label, ok, cancel}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  const PromptTextMeasure measure = [font, this](int maxWidth) {
    const SIZE size = WrappedTextExtent(font, prompt_, maxWidth);
    return PixelSize{size.cx, size.cy};
  };
  const PromptLayout layout = LayOut(AverageCharSize(font), measure, entry);
  MoveControl(label, layout.prompt);
  PlaceEntry(entry, layout.entry);
  ScrollEntryToStart(entry);
  MoveControl(ok, layout.ok);
  MoveControl(cancel, layout.cancel);
  PlaceDialog(dialog, centreIn_, SizeFrameToClient(dialog, layout.client));

  SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(entry), TRUE);
}

}  // namespace tessaly::win32
