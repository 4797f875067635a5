#pragma once

#include <cstdint>

#include "library/core/integer_edit_model.h"

namespace tessaly {

// The rules of a numeric edit with a pair of step buttons and an optional range: a click steps
// by Increment, and values outside the range, typed or set, are pulled back into it. The range
// is in force while Min or Max is not 0.
class SpinnerEditModel : public IntegerEditModel {
 public:
  explicit SpinnerEditModel(NumericEditView* view = nullptr);

  std::int64_t Min = 0;
  std::int64_t Max = 0;
  int Increment = 1;
  bool HasRange() const { return Min != 0 || Max != 0; }

  void SetValue(std::int64_t V) override;
  // A read-only spinner steps by Increment with the arrow keys and swallows every key.
  bool KeyDown(Key key) override;
  // A click on the upper (+1) or the lower (-1) button.
  void SpinClick(int direction);

 protected:
  void Change() override;

 private:
  bool OutOfRange(std::int64_t V) const;
  std::int64_t PullIntoRange(std::int64_t V) const;
  bool writing_correction_ = false;
};

}  // namespace tessaly
