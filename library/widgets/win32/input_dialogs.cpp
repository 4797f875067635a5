// The text prompts of Dialog on Windows: a line of text and a hidden line, each in a prompt window
// laid out in dialog units of Tahoma 8 pt.
#include <windows.h>

#include "library/widgets/dialog.h"
#include "library/widgets/win32/dialog_frame.h"
#include "library/widgets/win32/prompt_window.h"

namespace tessaly {

namespace {

// Courier New 9 pt: 12 pixels at 96 dpi.
win32::UniqueFont CourierNew9(UINT dpi) {
  return win32::DesignFont(L"Courier New", 12, dpi, false, DEFAULT_CHARSET,
                           FIXED_PITCH | FF_MODERN);
}

class TextPrompt : public win32::PromptWindow {
 public:
  TextPrompt(const std::string& caption, const std::string& prompt, HWND centreIn,
             const std::string& text, bool password, int width)
      : PromptWindow(caption, prompt, centreIn, true),
        text_(text),
        password_(password),
        width_(width) {}

  const std::string& Text() const { return text_; }

 protected:
  HWND MakeEntry(HWND dialog, HFONT dialogFont, UINT dpi) override {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    if (password_) style |= ES_PASSWORD;
    HWND entry = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", win32::Wide(text_).c_str(), style, 0, 0,
                                 0, 0, dialog, win32::ControlId(win32::kPromptEntryId),
                                 win32::Instance(), nullptr);
    HFONT font = dialogFont;
    if (width_ != 0 || password_) {
      fixed_ = CourierNew9(dpi);
      font = fixed_.get();
    }
    SendMessageW(entry, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (password_) SendMessageW(entry, EM_SETPASSWORDCHAR, L'X', 0);
    // 0 lifts the limit to the most an edit holds.
    SendMessageW(entry, EM_SETLIMITTEXT, width_ != 0 ? 0 : kPromptMaxLength, 0);
    SendMessageW(entry, EM_SETSEL, 0, -1);
    entry_height_ = win32::EditHeight(font, dpi);
    return entry;
  }

  PromptLayout LayOut(const DialogUnits& units, const PromptTextMeasure& prompt, HWND) override {
    TextPromptMeasures measures;
    measures.units = units;
    measures.prompt = prompt;
    measures.entryHeight = entry_height_;
    measures.givenWidth = width_;
    return LayOutTextPrompt(measures);
  }

  void Confirmed(HWND entry) override { text_ = win32::WindowText(entry); }

 private:
  std::string text_;
  bool password_;
  int width_;
  int entry_height_ = 0;
  win32::UniqueFont fixed_;
};

}  // namespace

bool Dialog::InputTextDialog(const std::string& ACaption, const std::string& APrompt,
                             std::string& AText, TWindowHandle ACenterInForm, bool APassword,
                             int AWidth) {
  TextPrompt window(ACaption, APrompt, ACenterInForm, AText, APassword, AWidth);
  if (!window.Show()) return false;
  AText = window.Text();
  return true;
}

}  // namespace tessaly
