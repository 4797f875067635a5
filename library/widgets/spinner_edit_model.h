#pragma once

#include <cstdint>

#include "library/widgets/integer_edit_model.h"

namespace tessaly {

// The rules of a numeric edit with a pair of step buttons and an optional range: a click steps
// by Increment, and values outside the range are pulled back into it. The range is in force
// while Min or Max is not 0. A value set, clicked or stepped is pulled at once; a typed one when
// the field is left, so that typing 15 into 10..20 is not cut short at its first digit.
class SpinnerEditModel : public IntegerEditModel {
 public:
  explicit SpinnerEditModel(NumericEditView* view = nullptr);

  std::int64_t Min = 0;
  std::int64_t Max = 0;
  int Increment = 1;
  bool HasRange() const { return Min != 0 || Max != 0; }

  void SetValue(std::int64_t V) override;
  // A read-only spinner steps by Increment with the arrow keys and swallows every key; an
  // editable one steps by one, into the range.
  bool KeyDown(Key key) override;
  // A click on the upper (+1) or the lower (-1) button.
  void SpinClick(int direction);
  // Pulls a typed value outside the range back into it, as leaving the field does; for a dialog
  // accepted while the field still has the focus.
  void PullIntoRange();
  bool Exit() override;

 protected:
  void Change() override;

 private:
  bool OutOfRange(std::int64_t V) const;
  std::int64_t Pulled(std::int64_t V) const;
  // Pulls the value into the range and writes it back in the notation, as stepping writes it (a
  // corrected 0 is an empty field).
  void WriteCorrection();
  bool stepping_ = false;
  bool writing_correction_ = false;
};

}  // namespace tessaly
