#include "app/desktop/core/report_pane_lines.h"

namespace tessaly::app {

void ReportPaneLines::Append(std::string_view text) {
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  lines_.push_back(std::move(current));
}

void ReportPaneLines::Clear() {
  lines_.clear();
  shown_ = 0;
}

std::string ReportPaneLines::WholeText() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string ReportPaneLines::TakeUnshown(std::string_view separator) {
  std::string added;
  for (std::size_t i = shown_; i < lines_.size(); ++i) {
    if (i > shown_) added += separator;
    added += lines_[i];
  }
  shown_ = lines_.size();
  return added;
}

}  // namespace tessaly::app
