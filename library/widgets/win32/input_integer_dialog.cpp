// The number prompt of Dialog on Windows: a spin edit in a prompt window laid out in dialog units
// of Tahoma 8 pt.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "library/widgets/dialog.h"
#include "library/widgets/edit_spinner.h"
#include "library/widgets/win32/prompt_window.h"

namespace tessaly {

namespace {

class IntegerPrompt : public win32::PromptWindow {
 public:
  IntegerPrompt(const std::string& caption, const std::string& prompt, HWND centreIn, int value,
                int minValue, int maxValue)
      // No owner: the prompt holds up all the thread's windows, the one it is centred on too.
      : PromptWindow(caption, prompt, centreIn, false),
        value_(value),
        min_(minValue),
        max_(maxValue) {}

  int Value() const { return value_; }

 protected:
  HWND MakeEntry(HWND dialog, HFONT, UINT) override {
    spinner_ = std::make_unique<TEditSpinner>(dialog);
    HWND edit = spinner_->Handle();
    SetWindowLongPtrW(edit, GWLP_ID, win32::kPromptEntryId);
    SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) | WS_TABSTOP);
    spinner_->SetBounds(0, 0, 80, spinner_->Height());
    // Nine characters, which with AutoWidth on fits ten digits and the button pair.
    spinner_->SetMaxChars(kPromptSpinnerMaxChars);
    spinner_->SetMin(std::llabs(static_cast<long long>(min_)));
    spinner_->SetMax(std::llabs(static_cast<long long>(max_)));
    spinner_->SetValue(std::llabs(static_cast<long long>(value_)));
    return edit;
  }

  PromptLayout LayOut(const DialogUnits& units, const PromptTextMeasure& prompt, HWND) override {
    IntegerPromptMeasures measures;
    measures.units = units;
    measures.prompt = prompt;
    measures.spinner = {spinner_->Width(), spinner_->Height()};
    return LayOutIntegerPrompt(measures);
  }

  void PlaceEntry(HWND, const PixelRect& r) override {
    spinner_->SetBounds(r.x, r.y, r.width, r.height);
  }

  void Confirmed(HWND) override {
    // Accepted by the default button, the field may not have been left.
    spinner_->PullIntoRange();
    value_ = static_cast<int>(static_cast<std::int32_t>(spinner_->Value()));
  }

 private:
  int value_;
  int min_;
  int max_;
  std::unique_ptr<TEditSpinner> spinner_;
};

}  // namespace

bool Dialog::InputIntegerDialog(const std::string& ACaption, const std::string& APrompt,
                                int& AValue, int AMinValue, int AMaxValue,
                                TWindowHandle ACenterInForm) {
  IntegerPrompt window(ACaption, APrompt, ACenterInForm, AValue, AMinValue, AMaxValue);
  if (!window.Show()) return false;
  AValue = window.Value();
  return true;
}

}  // namespace tessaly
