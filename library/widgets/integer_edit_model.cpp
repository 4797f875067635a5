#include "library/widgets/integer_edit_model.h"

#include <limits>

#include "base/errors.h"
#include "base/text.h"
#include "library/conversion/convert.h"

namespace tessaly {

namespace {

constexpr int64_t kMaxInt64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinInt64 = std::numeric_limits<int64_t>::min();

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char32_t c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F');
}
bool IsBinDigit(char32_t c) {
  return c == '0' || c == '1';
}

bool ParseDecimal(const std::string& s, int64_t& value) {
  const bool negative = s[0] == '-';
  const size_t start = negative ? 1 : 0;
  if (start == s.size()) return false;
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(kMaxInt64);
  uint64_t magnitude = 0;
  for (size_t i = start; i < s.size(); ++i) {
    if (!IsDigit(static_cast<unsigned char>(s[i]))) return false;
    const unsigned digit = static_cast<unsigned>(s[i] - '0');
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// Up to 16 significant digits, read as the 64 bits of a two's-complement number.
bool ParseHex(const std::string& s, int64_t& value) {
  uint64_t bits = 0;
  int significant = 0;
  for (const char ch : s) {
    const char32_t c = static_cast<unsigned char>(ch);
    unsigned digit;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    if (significant > 0 || digit != 0) ++significant;
    if (significant > 16) return false;
    bits = bits << 4 | digit;
  }
  value = static_cast<int64_t>(bits);
  return true;
}

std::string UpperHex(int64_t V, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  auto bits = static_cast<uint64_t>(V);
  std::string s;
  do {
    s.insert(s.begin(), kDigits[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

}  // namespace

std::string IntToBin(int64_t V) {
  auto bits = static_cast<uint64_t>(V);
  std::string s;
  while (bits != 0) {
    s.insert(s.begin(), (bits & 1) ? '1' : '0');
    bits >>= 1;
  }
  return s.empty() ? "0" : s;
}

int64_t BinToInt(const std::string& S) {
  uint64_t bits = 0;
  for (const char c : text::TrimSpaces(S)) {
    if (c != '0' && c != '1') return 0;
    bits = bits << 1 | static_cast<unsigned>(c - '0');
  }
  return static_cast<int64_t>(bits);
}

IntegerEditModel::IntegerEditModel(NumericEditView* view) : view_(view) {}

std::string IntegerEditModel::Version() {
  return "1.1.3";
}

void IntegerEditModel::Show() {
  if (view_) view_->ShowText(text_, sel_start_, sel_length_);
}

void IntegerEditModel::Beep() {
  if (BeepBadKeys && view_) view_->BadKeyBeep();
}

void IntegerEditModel::SetSelection(int start, int length) {
  const int size = static_cast<int>(text_.size());
  sel_start_ = start < 0 ? 0 : (start > size ? size : start);
  sel_length_ = length < 0 ? 0 : (length > size - sel_start_ ? size - sel_start_ : length);
}

void IntegerEditModel::SelectAll() {
  sel_start_ = 0;
  sel_length_ = static_cast<int>(text_.size());
  Show();
}

void IntegerEditModel::WriteText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  sel_start_ = static_cast<int>(text_.size());
  sel_length_ = 0;
  Show();
  Change();
}

void IntegerEditModel::SetText(const std::string& text) {
  WriteText(text);
}

bool IntegerEditModel::Parse(const std::string& text, int64_t& value) const {
  std::string s(text::TrimSpaces(text));
  if (s.empty() || s == "-") s = "0";
  switch (kind_) {
    case nDecimal:
      return ParseDecimal(s, value);
    case nHex:
      return ParseHex(s, value);
    case nBinary:
      value = BinToInt(s);
      return true;
  }
  return false;
}

bool IntegerEditModel::Accepts(const std::string& text) const {
  if (length_ > 0 && static_cast<int>(text.size()) > length_) return false;
  if (kind_ == nBinary) {
    // Stricter than BinToInt, which reads any stray character as a 0 value.
    const std::string s(text::TrimSpaces(text));
    const size_t first_one = s.find('1');
    for (const char c : s)
      if (c != '0' && c != '1') return false;
    return first_one == std::string::npos || s.size() - first_one <= 64;
  }
  int64_t ignored;
  return Parse(text, ignored);
}

void IntegerEditModel::Change() {
  old_value_ = value_;
  int64_t parsed;
  if (!Parse(text_, parsed)) {
    value_ = 0;
    WriteText("0");
    throw Error("TEditInt.Change - Invalid Characters.");
  }
  value_ = parsed;
  if (on_change_event_in_base_ && OnValueChange && value_ != old_value_) {
    OnValueChange(old_value_, value_);
    old_value_ = value_;
  }
}

std::string IntegerEditModel::StripLeadingZeros(std::string S) const {
  const size_t first = S.find_first_not_of('0');
  S.erase(0, first == std::string::npos ? S.size() : first);
  if (S.empty() && show_zero_) S = "0";
  return S;
}

void IntegerEditModel::DisplayValue() {
  if (length_ <= 0) return;
  std::string s;
  try {
    switch (kind_) {
      case nDecimal:
        s = std::to_string(value_);
        break;
      case nHex:
        s = Convert::ToHexStr(value_, static_cast<uint8_t>(length_));
        break;
      case nBinary:
        s = IntToBin(value_);
        break;
    }
  } catch (const Error&) {
    value_ = 0;
    throw Error("TEditInt.Value - Bad numeric conversion.");
  }
  if (static_cast<int>(s.size()) > length_) {
    value_ = 0;
    // The text stays as it was, unless a shorter MaxChars no longer holds it.
    if (static_cast<int>(text_.size()) > length_) {
      text_.clear();
      DisplayValue();
      Show();
    }
    throw Error("TEditInt.Value - Too Big or Small, Exceeds Maxlen.");
  }
  const size_t pad = length_ - s.size();
  if (string_zero_) {
    // The sign goes before the zeros, so that the text still reads as the value.
    const size_t digits_at = (!s.empty() && s[0] == '-') ? 1 : 0;
    s.insert(digits_at, pad, '0');
  } else {
    s = StripLeadingZeros(s);
    s.insert(0, length_ - s.size(), ' ');
  }
  if (!show_zero_ && value_ == 0) s.clear();
  WriteText(s);
}

void IntegerEditModel::StoreValue(int64_t V) {
  value_ = V;
  DisplayValue();
}

void IntegerEditModel::SetValue(int64_t V) {
  StoreValue(V);
}

void IntegerEditModel::SetMaxChars(int N) {
  if (N > kMaxMaxChars) throw Error("TEditInt.Length - Out of range 1..18");
  if (auto_width_ && N > 0 && view_) view_->FitWidth(N);
  length_ = N;
  if (view_) view_->MaxLengthChanged(N);
  DisplayValue();
}

void IntegerEditModel::SetKind(TEditIntegerKind kind) {
  kind_ = kind;
  DisplayValue();
}

void IntegerEditModel::SetShowZero(bool show) {
  show_zero_ = show;
  DisplayValue();
}

void IntegerEditModel::SetStringZero(bool zeros) {
  string_zero_ = zeros;
  DisplayValue();
}

void IntegerEditModel::SetAutoWidth(bool B) {
  if (B == auto_width_) return;
  auto_width_ = B;
  if (B) SetMaxChars(length_);
}

bool IntegerEditModel::KeyDown(Key key) {
  if ((key == Key::Up || key == Key::Down) && AllowUpDownKeys) {
    KeyPress(key == Key::Up ? kStepUp : kStepDown);
    return true;
  }
  if (key == Key::Delete) {
    if (ReadOnly) return true;
    if (sel_length_ == 0 && sel_start_ < static_cast<int>(text_.size())) sel_length_ = 1;
    DeleteSelection();
    return true;
  }
  return false;
}

std::string IntegerEditModel::StepText(int64_t V) const {
  switch (kind_) {
    case nDecimal:
      return std::to_string(V);
    case nHex:
      return UpperHex(V, length_);
    case nBinary:
      return IntToBin(V);
  }
  return {};
}

void IntegerEditModel::StepUp() {
  int64_t limit = kMaxInt64;
  if (kind_ == nHex && length_ < 16) limit = length_ <= 0 ? 0 : (int64_t{1} << (4 * length_)) - 1;
  if (kind_ == nBinary) limit = BinToInt(std::string(length_ > 0 ? length_ : 0, '1'));
  const int64_t V = value_ < limit ? value_ + 1 : value_;
  const std::string s = StepText(V);
  if (kind_ == nDecimal && static_cast<int>(s.size()) > length_) return;
  WriteText(s);
}

void IntegerEditModel::StepDown() {
  int64_t V = value_ == kMinInt64 ? value_ : value_ - 1;
  const bool negative_allowed = kind_ == nDecimal && AllowNegative && !string_zero_;
  if (V < 0 && !negative_allowed) V = 0;
  const std::string s = StepText(V);
  if (kind_ == nDecimal && static_cast<int>(s.size()) > length_) return;
  WriteText(s);
}

bool IntegerEditModel::KeyPress(char32_t C) {
  if (C >= 'a' && C <= 'z') C = C - 'a' + 'A';
  const bool step = C == kStepUp || C == kStepDown;
  bool accepted = (C >= 1 && C <= 31) || step;
  switch (kind_) {
    case nDecimal:
      accepted = accepted || C == '-' || IsDigit(C);
      break;
    case nHex:
      accepted = accepted || IsHexDigit(C);
      break;
    case nBinary:
      accepted = accepted || IsBinDigit(C);
      break;
  }
  if (!accepted) {
    Beep();
    return false;
  }
  const bool edits = C > 31 || C == 8;
  if (ReadOnly && (edits || step)) return false;
  if (C == kStepUp) {
    StepUp();
    return true;
  }
  if (C == kStepDown) {
    StepDown();
    return true;
  }
  if (!edits) return true;  // other control characters change nothing

  // A typed character replaces a selection that covers the whole of a full field. The text
  // is only cleared for a character that is then taken, so a refused key loses nothing.
  const bool clears = length_ > 0 && sel_length_ == length_;
  std::string text = clears ? std::string() : text_;
  int start = clears ? 0 : sel_start_;
  int selected = clears ? 0 : sel_length_;
  if (C == 8) {
    if (selected == 0 && start > 0) {
      --start;
      selected = 1;
    }
  } else {
    if (C == '-' &&
        (!AllowNegative || string_zero_ || start != 0 || text.find('-') != std::string::npos)) {
      Beep();
      return false;
    }
    if (length_ > 0 && static_cast<int>(text.size()) >= length_) {
      Beep();
      return false;
    }
  }
  text.erase(start, selected);
  if (C != 8) text.insert(text.begin() + start++, static_cast<char>(C));
  // Whatever the caret's place, the result must still read as a number of the notation.
  if (!Accepts(text)) {
    Beep();
    return false;
  }
  const bool changed = text != text_;
  text_ = std::move(text);
  sel_start_ = start;
  sel_length_ = 0;
  Show();
  if (changed) Change();
  return true;
}

void IntegerEditModel::Paste(const std::string& clipboardText) {
  if (clipboardText.empty() || ReadOnly) return;
  // A minus sign follows the rules of a typed one, so that a pasted value can always be shown.
  const bool minus_allowed = kind_ == nDecimal && AllowNegative && !string_zero_;
  std::string taken;
  for (char c : clipboardText) {
    c = text::UpperAscii(c);
    const auto u = static_cast<unsigned char>(c);
    bool take = false;
    switch (kind_) {
      case nDecimal:
        take = IsDigit(u) || (c == '-' && minus_allowed && taken.empty());
        break;
      case nHex:
        take = IsHexDigit(u);
        break;
      case nBinary:
        take = IsBinDigit(u);
        break;
    }
    if (!take) continue;
    if (!Accepts(taken + c)) break;  // a longer number would not fit in 64 bits
    taken += c;
    if (length_ > 0 && static_cast<int>(taken.size()) == length_) break;
  }
  WriteText(taken);
}

void IntegerEditModel::DeleteSelection() {
  if (ReadOnly || sel_length_ == 0) return;
  std::string text = text_;
  text.erase(sel_start_, sel_length_);
  if (!Accepts(text)) {
    Beep();
    return;
  }
  text_ = std::move(text);
  sel_length_ = 0;
  Show();
  Change();
}

void IntegerEditModel::Enter() {
  std::string s = StripLeadingZeros(std::string(text::TrimSpaces(text_)));
  if (s == "0") s.clear();
  WriteText(s);
  if (AutoSelect) SelectAll();
}

bool IntegerEditModel::Exit() {
  DisplayValue();
  if (value_ == 0 && !show_zero_) WriteText("");
  if (OnValidate) {
    bool ok = true;
    OnValidate(value_, ok);
    if (!ok) {
      if (view_) view_->KeepFocus();
      return false;
    }
  }
  return true;
}

void IntegerEditModel::Click() {
  if (AutoSelect) SelectAll();
}

}  // namespace tessaly
