#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/debug_view.h"

namespace tessaly::app {

// The report pane on a terminal: lines are kept for the log and, unless quiet, printed as they
// arrive, each flushed at once when `flushLines` (a terminal's reader watches them come) and in
// the stream's blocks otherwise. The folder "choice" is the save folder named on the command line.
class ConsoleView : public DebugView {
 public:
  ConsoleView(std::ostream& out, bool quiet, bool flushLines = true)
      : out_(out), quiet_(quiet), flush_lines_(flushLines) {}

  void AppendLine(const std::string& line) override;
  void ClearLines() override { lines_.clear(); }
  std::string WholeText() const override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetRunEnabled(bool enabled) override { run_enabled_ = enabled; }
  void SetPathEnabled(bool enabled) override { path_enabled_ = enabled; }
  void SetButtonPanelEnabled(bool) override {}
  void SetSavePathLabel(const std::string& text) override { save_path_label_ = text; }
  std::optional<std::string> PickFolder(const std::string& title,
                                        const std::string& startFolder) override;
  void ProcessPendingEvents() override { out_.flush(); }

  void SetFolderChoice(std::string folder) { folder_choice_ = std::move(folder); }

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& StatusText(int panel) const { return status_[panel == 0 ? 0 : 1]; }
  const std::string& SavePathLabel() const { return save_path_label_; }
  bool RunEnabled() const { return run_enabled_; }
  bool PathEnabled() const { return path_enabled_; }

 private:
  std::ostream& out_;
  bool quiet_;
  bool flush_lines_;
  std::vector<std::string> lines_;
  std::string status_[2];
  std::string save_path_label_;
  std::optional<std::string> folder_choice_;
  bool run_enabled_ = true;
  bool path_enabled_ = true;
};

}  // namespace tessaly::app
