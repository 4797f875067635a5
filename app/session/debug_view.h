#pragma once

#include <optional>
#include <string>

namespace tessaly::app {

// What the debugger's session logic needs of its window. The Qt main window implements it, the
// command-line program implements it by printing, and tests implement it with a recorder.
class DebugView {
 public:
  virtual ~DebugView() = default;

  // Report pane.
  virtual void AppendLine(const std::string& line) = 0;  // an empty text appends an empty line
  virtual void ClearLines() = 0;
  virtual std::string WholeText() const = 0;  // every line followed by "\r\n"

  // Status bar: panel 0 shows the version, panel 1 the log file.
  virtual void SetStatusText(int panel, const std::string& text) = 0;

  virtual void SetRunEnabled(bool enabled) = 0;
  virtual void SetPathEnabled(bool enabled) = 0;
  virtual void SetButtonPanelEnabled(bool enabled) = 0;  // all three buttons at once
  virtual void SetSavePathLabel(const std::string& text) = 0;

  // Modal folder choice; nullopt when the user cancels.
  virtual std::optional<std::string> PickFolder(const std::string& title,
                                                const std::string& startFolder) = 0;

  // Lets the screen catch up (paint a cleared pane and disabled buttons) before long work.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace tessaly::app
