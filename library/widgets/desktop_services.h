#pragma once

#include <functional>
#include <memory>
#include <string>

#include "library/logging/log_writer.h"

namespace tessaly {

// How the log writers of a desktop program show their logs: messages through Dialog, plain logs to
// the desktop's opener (on Windows Notepad when no program is associated with the file),
// everything else in a TLogViewer window.
class TLogViewerHost : public LogViewerHost {
 public:
  // Hands a file to the desktop; false when no program took it.
  using Opener = std::function<bool(const std::string& path)>;

  // Without an opener, files go to Files::ShellOpen (xdg-open, or the shell's "open" on Windows)
  // with no error dialog.
  explicit TLogViewerHost(Opener opener = {});

  void ShowInformation(const std::string& message) override;
  bool OpenWithDesktop(const std::string& path) override;
  void SetBusy(bool busy) override;
  std::unique_ptr<LogViewerWindow> CreateViewer() override;

 private:
  Opener opener_;
  bool busy_ = false;
};

// Connects the core library to the desktop for the life of the program: the log writers' viewer
// host, the error dialog of Files::ShellOpen, WinMisc's dialogs, message processing and
// clipboard (Linux; Windows has its own), and the screen's pixels per inch for Convert. Call once
// at start, after the QApplication exists on Linux.
void InstallDesktopServices();

}  // namespace tessaly
