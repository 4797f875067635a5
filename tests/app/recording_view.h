#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/session/debug_view.h"

namespace tessaly::testing {

// A view that records what the session showed, including every enable/disable step in order.
class RecordingView : public app::DebugView {
 public:
  void AppendLine(const std::string& line) override { lines.push_back(line); }
  void ClearLines() override {
    lines.clear();
    events.push_back("clear");
  }
  std::string WholeText() const override {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
  }
  void SetStatusText(int panel, const std::string& text) override { status[panel] = text; }
  void SetRunEnabled(bool enabled) override {
    runEnabled = enabled;
    events.push_back(enabled ? "run on" : "run off");
  }
  void SetPathEnabled(bool enabled) override {
    pathEnabled = enabled;
    events.push_back(enabled ? "path on" : "path off");
  }
  void SetButtonPanelEnabled(bool enabled) override {
    panelEnabled = enabled;
    events.push_back(enabled ? "panel on" : "panel off");
  }
  void SetSavePathLabel(const std::string& text) override { label = text; }
  std::optional<std::string> PickFolder(const std::string& title,
                                        const std::string& startFolder) override {
    pickTitle = title;
    pickStart = startFolder;
    if (folderChoices.empty()) return std::nullopt;
    auto choice = folderChoices.front();
    folderChoices.pop_front();
    return choice;
  }
  void ProcessPendingEvents() override {
    events.push_back(std::string("paint") + (panelEnabled ? " panel on" : " panel off") +
                     (lines.empty() ? " empty" : " lines"));
  }

  std::vector<std::string> lines;
  std::vector<std::string> events;
  std::string status[2];
  std::string label = std::string(28, ' ');
  bool runEnabled = true;
  bool pathEnabled = true;
  bool panelEnabled = true;
  std::deque<std::optional<std::string>> folderChoices;  // answers of the folder dialog, in turn
  std::string pickTitle;
  std::string pickStart;
};

}  // namespace tessaly::testing
