#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/character_loads.h"
#include "app/session/debug_view.h"
#include "app/session/report_line.h"
#include "app/session/save_folders.h"
#include "character/models.h"
#include "platform/process_snapshot.h"

namespace tessaly {
class TIniFile;
class TLogWriter;
namespace character {
class TItemNames;
}
}  // namespace tessaly

namespace tessaly::app {

// Where the session runs: the viewer's folder (the "executable folder" whose log, Notes folder and
// INI file are checked) and the path of the running program (names the log writer's event source).
struct SessionEnvironment {
  std::filesystem::path viewerFolder;
  std::filesystem::path programPath;
  // A save folder named on the command line takes the place of the INI's save path at once, so
  // that path is not examined (no remarks on a Windows path it may hold).
  bool saveFolderGiven = false;
  // The item catalogue text built from the player's game; none: the compiled-in one.
  std::optional<std::string> itemCatalogue = std::nullopt;
  // Where the other save folders are looked for after a run; none: this system's places.
  std::optional<SavePlaces> savePlaces = std::nullopt;
  // The running processes, with command names; empty: this system's snapshot.
  std::function<std::vector<platform::ProcessEntry>()> processes = nullptr;
};

// The counts of the last completed validation run.
struct RunSummary {
  int validCount = 0;
  int ignoredCount = 0;
  int examinedCount = 0;
  int problemCount = 0;
  std::vector<CharacterOutcome> characters;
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
  // The game's catalogue, read while the window shows: takes the place of the one FormShow made.
  // The run does not consult the catalogue, so this may come at any time, during a run too.
  void UseItemCatalogue(const std::string& text);

  bool Blocked() const { return FError; }
  const std::string& SavePath() const { return FSavePath; }
  const std::string& MainPath() const { return FMainPath; }
  const std::string& LogFile() const { return FLogFile; }
  const character::TItemNames* Items() const { return FItems.get(); }
  // Empty until a run has completed.
  const std::optional<RunSummary>& LastRun() const { return last_run_; }
  // The save folders found after the last run, newest first, the one in use marked.
  const std::vector<SaveFolder>& SaveFolders() const { return save_folders_; }
  // Why the last run's report is not in the log; nullopt when it was stored.
  const std::optional<std::string>& ReportNotSaved() const { return report_not_saved_; }

 private:
  void CheckLogAccess();
  void CheckNotesAccess();
  void CheckIniAccess(TIniFile& ini);
  // The INI file's save path as this machine can use it: a Windows path is mapped through the
  // Wine prefix the viewer folder lies in, with a report line either way.
  std::string UsableSavePath(const std::string& configured);
  void SetSavePath(const std::string& folder);
  // What a run looks at besides the save folder it checks, looked for while its saves load: the
  // game's process, the other save folders (the one in use marked) and one the game wrote later.
  struct Surroundings {
    std::optional<platform::ProcessEntry> game;
    std::vector<SaveFolder> saveFolders;
    std::optional<SaveFolder> newer;
  };
  Surroundings LookAround(const std::filesystem::path& inUseFolder) const;
  // The lines after the verdict: a save folder the game wrote later than the one in use, the
  // game running.
  void ShowAfterVerdict(const Surroundings& around);
  // Where a report the log did not take can still be found.
  std::string ReportWhereabouts(bool inEventLog) const;
  // Every report line goes through here, so none shows outside text unescaped (report_line.h).
  void Show(const std::string& line);
  // A line that names paths: a Windows path among them keeps its backslashes single.
  void Show(std::initializer_list<ReportPiece> pieces);

  DebugView& view_;
  SessionEnvironment env_;

  std::string FMainPath;
  std::string FSavePath;
  std::string FIniFile;
  std::string FNotesPath;
  std::string FLogFile;
  std::unique_ptr<character::TItemNames> FItems;
  std::unique_ptr<TLogWriter> FLog;
  bool FError = false;
  std::optional<RunSummary> last_run_;
  std::vector<SaveFolder> save_folders_;
  std::optional<std::string> report_not_saved_;
};

}  // namespace tessaly::app
