#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tessaly::app {

// A save folder named before the dialog would ask for one (--save-dir): it goes through the same
// handler as a folder the user picks, the folder dialog answered with it instead of shown.
class PresetFolderChoice {
 public:
  // Runs `choose` (the button's handler) while the answer is `folder`.
  void ChooseWith(const std::string& folder, const std::function<void()>& choose) {
    answer_ = folder;
    choose();
    answer_.reset();
  }
  // The answer the folder dialog gives instead of showing itself, while ChooseWith runs.
  const std::optional<std::string>& Answer() const { return answer_; }

 private:
  std::optional<std::string> answer_;
};

}  // namespace tessaly::app
