#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::app {

// The report pane's lines since it was last cleared, and how many of them the pane's control
// holds already. Filling a control line by line costs far more than a run itself, so the lines
// wait here until the screen may next catch up and then go in at once.
class ReportPaneLines {
 public:
  // A text with line breaks (CR LF, CR or LF) becomes several lines; an empty text one empty line.
  void Append(std::string_view text);
  void Clear();

  // Every line followed by "\r\n", those not yet in the control too.
  std::string WholeText() const;
  std::size_t Count() const { return lines_.size(); }

  // True when the control holds a line already, so that new lines begin on a line of their own.
  bool AnyShown() const { return shown_ > 0; }
  bool HasUnshown() const { return shown_ < lines_.size(); }
  // The lines the control does not hold yet, joined by `separator`; from now on they count as
  // held.
  std::string TakeUnshown(std::string_view separator);

 private:
  std::vector<std::string> lines_;
  std::size_t shown_ = 0;
};

}  // namespace tessaly::app
