#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tessaly {

// The notation a numeric edit shows its value in.
enum TEditIntegerKind : std::uint8_t { nDecimal, nHex, nBinary };

// The 64 bits of V, unsigned, as binary digits without leading zeros ("0" for 0).
std::string IntToBin(std::int64_t V);
// Binary digits (blanks around them allowed, empty for 0) to a value; any other character makes
// the whole result 0.
std::int64_t BinToInt(const std::string& S);

// What a numeric edit model needs of the screen. The model owns the text and the selection; the
// view shows them and carries out what only a window can (sound, width).
class NumericEditView {
 public:
  virtual ~NumericEditView() = default;
  // The text or the selection changed; selStart is also the caret when selLength is 0.
  virtual void ShowText(const std::string& text, int selStart, int selLength) = 0;
  virtual void MaxLengthChanged(int maxLength) = 0;
  // The warning sound of a refused key or character.
  virtual void BadKeyBeep() = 0;
  // Make the control wide enough for maxChars characters.
  virtual void FitWidth(int maxChars) = 0;
  // Validation refused the value: the field keeps the focus.
  virtual void KeepFocus() = 0;
};

// The rules of a one-line edit for a whole number: the value, its text in decimal, hexadecimal
// or binary, which keys and pasted characters are let in, stepping with the arrow keys, and the
// events. Every edit leaves a text that parses in the notation; the value is that parse.
class IntegerEditModel {
 public:
  // Raised value was -> now.
  using ValueChangeEvent = std::function<void(std::int64_t AValueWas, std::int64_t AValueNow)>;
  // Set AValueOk to false to refuse the value when the field is left.
  using ValidateEvent = std::function<void(std::int64_t AValue, bool& AValueOk)>;

  // Key codes that the arrow keys are turned into.
  static constexpr char32_t kStepDown = 200;
  static constexpr char32_t kStepUp = 201;
  static constexpr int kMaxMaxChars = 18;

  explicit IntegerEditModel(NumericEditView* view = nullptr);
  virtual ~IntegerEditModel() = default;
  IntegerEditModel(const IntegerEditModel&) = delete;
  IntegerEditModel& operator=(const IntegerEditModel&) = delete;

  static std::string Version();  // "1.1.3"

  void SetView(NumericEditView* view) { view_ = view; }

  // The edit.
  const std::string& Text() const { return text_; }
  // Sets the text as a program would; runs Change, which raises on a text that does not parse.
  void SetText(const std::string& text);
  // Whether the text parses in the notation and fits the field.
  bool Accepts(const std::string& text) const;
  int SelStart() const { return sel_start_; }
  int SelLength() const { return sel_length_; }
  void SetSelection(int start, int length);
  void SelectAll();
  // The edit's own maximum text length; equals MaxChars (none when MaxChars is 0 or less).
  int MaxLength() const { return length_; }

  // Properties.
  int MaxChars() const { return length_; }
  virtual void SetMaxChars(int N);
  TEditIntegerKind Kind() const { return kind_; }
  void SetKind(TEditIntegerKind kind);
  bool ShowZero() const { return show_zero_; }
  void SetShowZero(bool show);
  bool StringZero() const { return string_zero_; }
  void SetStringZero(bool zeros);
  std::int64_t Value() const { return value_; }
  virtual void SetValue(std::int64_t V);
  bool AutoWidth() const { return auto_width_; }
  void SetAutoWidth(bool B);
  bool AllowNegative = true;
  bool BeepBadKeys = true;
  bool AllowUpDownKeys = true;
  bool AutoSelect = true;
  // A read-only field takes no typed, stepped or pasted change.
  bool ReadOnly = false;
  ValidateEvent OnValidate;
  ValueChangeEvent OnValueChange;

  // Input, in the order a window delivers it.
  enum class Key : std::uint8_t { Up, Down, Delete, Other };
  // A key before its character; true when the key is swallowed.
  virtual bool KeyDown(Key key);
  // One typed character (8 is Backspace); false when it was refused.
  bool KeyPress(char32_t C);
  // Replaces the whole text with the acceptable characters of the clipboard's text.
  void Paste(const std::string& clipboardText);
  // Removes the selection (a cut); nothing when none or read-only.
  void DeleteSelection();
  // The field gets the focus.
  void Enter();
  // The field loses the focus; false when OnValidate refused the value.
  virtual bool Exit();
  void Click();

  // Writes the value in the field's display form.
  virtual void DisplayValue();
  // Removes leading "0"s; "0" when nothing is left and ShowZero is set.
  std::string StripLeadingZeros(std::string S) const;

 protected:
  // Parses the text into Value and raises OnValueChange (from the base when asked to).
  virtual void Change();
  // The parse of a text in the notation; false when it does not parse.
  bool Parse(const std::string& text, std::int64_t& value) const;
  // The value as the notation writes it for stepping (full 64-bit hexadecimal, padded).
  std::string StepText(std::int64_t V) const;
  // Stores V and shows it (the base setter).
  void StoreValue(std::int64_t V);
  // Sets the text; a different one runs Change.
  void WriteText(const std::string& text);
  void Beep();
  void Show();

  NumericEditView* view_;
  bool on_change_event_in_base_ = true;
  std::int64_t value_ = 0;
  std::int64_t old_value_ = 0;

 private:
  void InsertTyped(char32_t C);
  void StepUp();
  void StepDown();
  std::string text_ = "    0";
  int sel_start_ = 0;
  int sel_length_ = 0;
  int length_ = 5;
  TEditIntegerKind kind_ = nDecimal;
  bool show_zero_ = true;
  bool string_zero_ = false;
  bool auto_width_ = true;
};

}  // namespace tessaly
