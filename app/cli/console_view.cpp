#include "app/cli/console_view.h"

namespace tessaly::app {

void ConsoleView::AppendLine(const std::string& line) {
  lines_.push_back(line);
  if (quiet_) return;
  out_ << line << '\n';
  if (flush_lines_) out_.flush();
}

std::string ConsoleView::WholeText() const {
  std::string text;
  for (const auto& line : lines_) text += line + "\r\n";
  return text;
}

void ConsoleView::SetStatusText(int panel, const std::string& text) {
  status_[panel == 0 ? 0 : 1] = text;
}

std::optional<std::string> ConsoleView::PickFolder(const std::string&, const std::string&) {
  return folder_choice_;
}

}  // namespace tessaly::app
