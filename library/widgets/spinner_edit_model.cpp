#include "library/widgets/spinner_edit_model.h"

#include <limits>

namespace tessaly {

SpinnerEditModel::SpinnerEditModel(NumericEditView* view) : IntegerEditModel(view) {
  // The spinner, not the base, reports value changes.
  on_change_event_in_base_ = false;
}

bool SpinnerEditModel::OutOfRange(std::int64_t V) const {
  return HasRange() && (V < Min || V > Max || (V < 0 && !AllowNegative));
}

std::int64_t SpinnerEditModel::Pulled(std::int64_t V) const {
  if (V < Min) V = Min;
  if (V > Max) V = Max;
  if (V < 0 && !AllowNegative) V = 0;
  return V;
}

void SpinnerEditModel::SetValue(std::int64_t V) {
  StoreValue(OutOfRange(V) ? Pulled(V) : V);
}

void SpinnerEditModel::PullIntoRange() {
  if (!OutOfRange(value_)) return;
  const std::int64_t was = value_;
  SetValue(value_);
  if (OnValueChange && value_ != was) OnValueChange(was, value_);
  old_value_ = value_;
}

bool SpinnerEditModel::Exit() {
  PullIntoRange();
  return IntegerEditModel::Exit();
}

bool SpinnerEditModel::KeyDown(Key key) {
  if (!ReadOnly) {
    // A step is no typing: it lands inside the range at once.
    const bool step = AllowUpDownKeys && (key == Key::Up || key == Key::Down);
    const std::int64_t was = value_;
    stepping_ = step;
    bool swallowed;
    try {
      swallowed = IntegerEditModel::KeyDown(key);
    } catch (...) {
      stepping_ = false;
      throw;
    }
    stepping_ = false;
    // A step that left the text as it was (hexadecimal 0 stepped down) has not been pulled yet.
    if (step && OutOfRange(value_)) {
      WriteCorrection();
      if (OnValueChange && value_ != was) OnValueChange(was, value_);
      old_value_ = value_;
    }
    return swallowed;
  }
  if (AllowUpDownKeys && key == Key::Up) SpinClick(+1);
  if (AllowUpDownKeys && key == Key::Down) SpinClick(-1);
  return true;
}

void SpinnerEditModel::SpinClick(int direction) {
  const std::int64_t old = value_;
  std::int64_t V;
  const std::int64_t step = static_cast<std::int64_t>(direction) * Increment;
  if (__builtin_add_overflow(value_, step, &V))
    V = step > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  if (HasRange()) {
    if (V > Max) V = Max;
    if (V < Min) V = Min;
  }
  if (V < 0 && !AllowNegative) V = 0;
  SetValue(V);
  if (OnValueChange && V != old) OnValueChange(old, V);
}

void SpinnerEditModel::WriteCorrection() {
  value_ = Pulled(value_);
  std::string text = StepText(value_);
  if (text == "0") text.clear();
  writing_correction_ = true;
  try {
    WriteText(text);
  } catch (...) {
    writing_correction_ = false;
    throw;
  }
  writing_correction_ = false;
}

void SpinnerEditModel::Change() {
  const std::int64_t was = value_;
  IntegerEditModel::Change();
  if (writing_correction_) return;
  // Typed digits stay as they are until the field is left: the first digit of a number in the
  // range may well lie outside it.
  if (stepping_ && OutOfRange(value_)) WriteCorrection();
  // A value pulled back into the range is a change too: it is reported as one, from the value
  // before the edit to the corrected one.
  if (value_ != was && OnValueChange) OnValueChange(was, value_);
  old_value_ = value_;
}

}  // namespace tessaly
