#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "library/widgets/integer_edit_model.h"
#include "library/widgets/control_base.h"
#include "library/widgets/window_handle.h"

namespace tessaly {

// A one-line edit for a whole number in decimal, hexadecimal or binary, in a fixed-pitch font.
// Only characters of the notation get in, by keyboard or clipboard; the Up and Down keys step
// the value. The rules live in IntegerEditModel; the toolkit's edit (TEditControl) shows its
// text and hands it the keys, the clipboard and the focus changes.
// A screen reader names the field by its label, which the caller ties to it: on Windows by
// creating the label (a static control) just before the field, among the same parent's
// children, since the system takes an edit's name from the label made before it; with Qt by the
// label's setBuddy(field). TEditSpinner is named the same way.
class TEditInteger : public TEditControl {
  TESSALY_CONTROL

 public:
  using ValidateEvent =
      std::function<void(TEditInteger* ASender, std::int64_t AValue, bool& AValueOk)>;
  using ValueChangeEvent =
      std::function<void(TEditInteger* ASender, std::int64_t AValueWas, std::int64_t AValueNow)>;

  explicit TEditInteger(TWindowHandle AOwner = nullptr);
  ~TEditInteger() override;

  static std::string Version();  // "1.1.3"

  int MaxChars() const;
  // Raises "TEditInt.Length - Out of range 1..18" above 18.
  void SetMaxChars(int N);
  TEditIntegerKind Kind() const;
  void SetKind(TEditIntegerKind AKind);
  bool ShowZero() const;
  void SetShowZero(bool AShowZero);
  bool StringZero() const;
  void SetStringZero(bool AStringZero);
  std::int64_t Value() const;
  virtual void SetValue(std::int64_t AValue);
  bool FontBold() const { return font_bold_; }
  void SetFontBold(bool ABold);
  int FontSize() const { return font_size_; }
  void SetFontSize(int ASize);
  bool AllowNegative() const;
  void SetAllowNegative(bool AAllow);
  bool BeepBadKeys() const;
  void SetBeepBadKeys(bool ABeep);
  bool AutoWidth() const;
  void SetAutoWidth(bool AAutoWidth);
  bool AllowUpDownKeys() const;
  void SetAllowUpDownKeys(bool AAllow);
  bool AutoSelect() const;
  void SetAutoSelect(bool AAutoSelect);

  // The text as a program sets it: a text that does not read as a number of the notation
  // raises "TEditInt.Change - Invalid Characters." and leaves the value 0.
  std::string Text() const;
  void SetText(const std::string& AText);

  void SetOnValidate(ValidateEvent AHandler) { on_validate_ = std::move(AHandler); }
  void SetOnValueChange(ValueChangeEvent AHandler) { on_value_change_ = std::move(AHandler); }

  // The warning sound of a refused key; the desktop's beep unless a test installs its own.
  // Returns the previous function.
  using BeepFunction = void (*)();
  static BeepFunction SetBeepFunction(BeepFunction f);

 protected:
  TEditInteger(std::unique_ptr<IntegerEditModel> model, TWindowHandle AOwner);

  void RaiseValueChange(std::int64_t was, std::int64_t now) override;
  void RaiseValidate(std::int64_t value, bool& ok) override;
  void BadKeyBeep() override;

 private:
  ValidateEvent on_validate_;
  ValueChangeEvent on_value_change_;
  bool font_bold_ = false;
  int font_size_ = kFontSize;
};

}  // namespace tessaly
