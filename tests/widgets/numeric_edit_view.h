#pragma once

#include <string>
#include <vector>

#include "library/widgets/integer_edit_model.h"

namespace tessaly::testing {

// Records what a numeric edit model asks of its window.
class RecordingEditView : public NumericEditView {
 public:
  void ShowText(const std::string& text, int selStart, int selLength) override {
    shown = text;
    sel_start = selStart;
    sel_length = selLength;
  }
  void MaxLengthChanged(int maxLength) override { max_length = maxLength; }
  void BadKeyBeep() override { ++beeps; }
  void FitWidth(int maxChars) override { fitted.push_back(maxChars); }
  void KeepFocus() override { ++focus_kept; }

  std::string shown;
  int sel_start = 0;
  int sel_length = 0;
  int max_length = 0;
  int beeps = 0;
  int focus_kept = 0;
  std::vector<int> fitted;
};

}  // namespace tessaly::testing
