#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/session/debug_view.h"

namespace tessaly {
class TItemNames;
class TLogWriter;
}  // namespace tessaly

namespace tessaly::app {

// Where the session runs: the viewer's folder (the "executable folder" whose log, Notes folder and
// INI file are checked) and the path of the running program (names the log writer's event source).
struct SessionEnvironment {
  std::filesystem::path viewerFolder;
  std::filesystem::path programPath;
};

// The debugger's window logic without any GUI: start-up checks, validation run, save-path choice.
// It talks to the screen only through DebugView.
class DebugSession {
 public:
  DebugSession(DebugView& view, SessionEnvironment env);
  ~DebugSession();
  DebugSession(const DebugSession&) = delete;
  DebugSession& operator=(const DebugSession&) = delete;

  void FormShow();     // once, when the window is first shown
  void btnRunClick();  // the validation run
  void btnPathClick();
  void FormClose();

  bool Blocked() const { return FError; }
  const std::string& SavePath() const { return FSavePath; }
  const std::string& MainPath() const { return FMainPath; }
  const std::string& LogFile() const { return FLogFile; }
  const TItemNames* Items() const { return FItems.get(); }

 private:
  void CheckLogAccess();
  void CheckNotesAccess();
  void CheckIniAccess(class TIniFile& ini);

  DebugView& view_;
  SessionEnvironment env_;

  std::string FMainPath;
  std::string FSavePath;
  std::string FIniFile;
  std::string FNotesPath;
  std::string FLogFile;
  std::unique_ptr<TItemNames> FItems;
  std::unique_ptr<TLogWriter> FLog;
  bool FError = false;
};

}  // namespace tessaly::app
