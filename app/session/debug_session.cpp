#include "app/session/debug_session.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#include "app/session/game_process.h"
#include "app/session/report_line.h"
#include "app/session/save_folder_hint.h"
#include "app/session/wine_paths.h"
#include "base/error_message.h"
#include "base/errors.h"
#include "base/text.h"
#include "character/item_names.h"
#include "library/files/files.h"
#include "library/files/ini_file.h"
#include "library/logging/log_writer.h"
#include "platform/directory_listing.h"
#include "platform/file_identity.h"
#include "platform/file_output.h"
#include "platform/file_replace.h"
#include "platform/os_error.h"
#include "platform/paths.h"

namespace tessaly::app {

using character::TItemNames;

namespace {

constexpr const char* kLogName = "TessalyDebug";
constexpr const char* kSaveFileName = "player.gdc";
const char kDelimiter = platform::PathDelimiter();

std::string IncludeTrailingPathDelimiter(std::string path) {
  if (path.empty() || path.back() != kDelimiter) path += kDelimiter;
  return path;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(text::Utf8ToPath(path), ec);
}

// The existence test for a save file: anything there that is not a folder. A pipe or device
// counts, so that the loader's refusal reports it instead of a missing file. The same look gives
// what the load needs to know beforehand (whether the file is kept only online).
std::optional<uint32_t> ExistingSaveFile(const std::string& path) {
  const auto kind = platform::FileKind(text::Utf8ToPath(path));
  if (!kind || (*kind & platform::kAttrDirectory)) return std::nullopt;
  return kind;
}

// Deletes a file, never a directory of that name; failures are not reported.
void DeleteFile(const std::string& path) {
  std::error_code ec;
  const auto file = text::Utf8ToPath(path);
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(file, ec)))
    std::filesystem::remove(file, ec);
}

// The tool's own files are never written through a symbolic link: as root (or any account
// that may write where the link leads) the write would land in another account's file.
void RefuseSymbolicLink(std::string path) {
  if (path.size() > 1 && path.back() == kDelimiter) path.pop_back();
  if (platform::IsSymbolicLink(text::Utf8ToPath(path)))
    throw Error("Symbolic link not written through : " + path);
}

// A log with other names (hard links) gets a copy of its own in its place: appending to it would
// write into the file behind those names as well, which the symbolic-link rule keeps out too.
void SeparateFromOtherNames(const std::string& path) {
  const std::filesystem::path file = text::Utf8ToPath(path);
  std::error_code ec;
  // A folder's names count its subfolders: only a file's are other names of it.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) ||
      platform::NameCount(file) < 2)
    return;
  const std::filesystem::path copy = platform::NameBeside(file);
  if (!std::filesystem::copy_file(file, copy, ec)) {
    std::filesystem::remove(copy, ec);
    throw Error("Log file with other names cannot be copied : " + path);
  }
  platform::CopyPermissions(file, copy);
  try {
    platform::MoveOver(copy, file);
  } catch (...) {
    std::filesystem::remove(copy, ec);
    throw;
  }
}

// "_" + name against the directory name: only the letters A to Z match without regard to case.
// The main folder's entries as Windows shows them, ordered by their upper-case names, so that
// reports do not depend on the order a file system happens to keep.
std::vector<platform::DirectoryEntry> ListMainFolder(const std::string& folder) {
  // Most entries of a save folder are character folders, whose attributes the report never
  // shows: they are looked up for the ignored entries alone.
  auto entries = platform::ListDirectoryKinds(text::Utf8ToPath(folder));
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const auto ua = text::UpperAscii(a.name), ub = text::UpperAscii(b.name);
    return ua != ub ? ua < ub : a.name < b.name;
  });
  return entries;
}

std::string AttributeText(uint32_t attributes) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%02X", attributes);
  return buffer;
}

// Re-enables the button panel however the run ends.
class PanelReenabler {
 public:
  explicit PanelReenabler(DebugView& view) : view_(view) {}
  ~PanelReenabler() { view_.SetButtonPanelEnabled(true); }
  PanelReenabler(const PanelReenabler&) = delete;
  PanelReenabler& operator=(const PanelReenabler&) = delete;

 private:
  DebugView& view_;
};

}  // namespace

DebugSession::DebugSession(DebugView& view, SessionEnvironment env)
    : view_(view), env_(std::move(env)) {}

DebugSession::~DebugSession() = default;

void DebugSession::FormShow() {
  FItems = env_.itemCatalogue ? std::make_unique<TItemNames>(*env_.itemCatalogue)
                              : std::make_unique<TItemNames>();
  FError = false;
  const std::string exeFolder = IncludeTrailingPathDelimiter(text::PathToUtf8(env_.viewerFolder));

  TLogWriter::Environment logEnv;
  logEnv.exePath = text::Utf8ToPath(exeFolder) / env_.programPath.filename();
  FLog = std::make_unique<TLogWriter>(std::move(logEnv));
  FLog->SetLogToExePath(true);
  FLog->SetMaxLogSizeKB(10000);
  FLog->SetLogName(kLogName);
  FLogFile = exeFolder + FLog->LogName() + ".log";

  view_.SetStatusText(0, Files::VersionStr("", true));
  view_.SetStatusText(1, " Logging to file " + Quoted(FLogFile));

  CheckLogAccess();
  if (FError) {
    view_.SetRunEnabled(false);
    view_.SetPathEnabled(false);
    return;
  }

  FNotesPath = exeFolder + "Notes" + kDelimiter;
  FIniFile = exeFolder + "Tessaly.ini";
  std::error_code ignored;  // a failure shows up in the Notes check
  std::filesystem::create_directories(text::Utf8ToPath(FNotesPath), ignored);

  CheckNotesAccess();
  if (FError) return;

  TIniFile ini(FIniFile);
  CheckIniAccess(ini);
  // Read and shown even when the INI check failed; the buttons are disabled then.
  SetSavePath(UsableSavePath(ini.ReadString("PATHS", "GD Save Path", platform::SystemDriveRoot())));

  Show("");
  Show("READY TO RUN DEBUG TEST ...");
}

void DebugSession::Show(const std::string& line) {
  view_.AppendLine(ReportLine(line));
}

void DebugSession::Show(std::initializer_list<ReportPiece> pieces) {
  view_.AppendLine(ReportLine(pieces));
}

void DebugSession::CheckLogAccess() {
  try {
    Show("Checking access to log file");
    RefuseSymbolicLink(FLogFile);
    SeparateFromOtherNames(FLogFile);
    FLog->Write("Tessaly Debugger - starting application");
    // A log that takes nothing (read-only, full disk) would lose the report at the end of the run.
    if (const auto failure = FLog->LastWriteFailure()) throw Error(failure->reason);
    if (!FileExists(FLogFile)) throw Error("Log file does not exist");
    Show("Log file initialised - OK");
  } catch (const std::exception& e) {
    Show("Unable to write to log file : " + FLogFile);
    Show("ERROR : " + MessageOf(e));
    FError = true;
  }
}

void DebugSession::CheckNotesAccess() {
  const std::string scratch = FNotesPath + "TestNote.txt";
  Show("Checking access to Notes directory " + Quoted(FNotesPath));
  Show("Create,Write and Delete " + Quoted(scratch));
  try {
    RefuseSymbolicLink(FNotesPath);
    RefuseSymbolicLink(scratch);
    const auto path = text::Utf8ToPath(scratch);
    std::error_code ignored;
    const bool wasThere = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    try {
      platform::WriteNewFile(path, "TEST\r\n");
    } catch (const std::exception&) {
      // A write that failed part-way (a full disk) leaves the file it made. One that was there
      // before (a read-only left-over the write was refused) is not the check's own to delete.
      if (!wasThere) std::filesystem::remove(path, ignored);
      throw;
    }
    DeleteFile(scratch);  // a scratch file that cannot be deleted does not fail the check
    Show("Notes directory access - OK");
  } catch (const std::exception& e) {
    Show("ERROR : " + MessageOf(e));
    FError = true;
    view_.SetRunEnabled(false);
    view_.SetPathEnabled(false);
  }
}

void DebugSession::CheckIniAccess(TIniFile& ini) {
  Show("Checking access to INI file " + Quoted(FIniFile));
  try {
    RefuseSymbolicLink(FIniFile);
    ini.WriteString("FORM", "Testing Access", "OK");
    ini.DeleteKey("FORM", "Testing Access");
    Show("INI file access - OK");
  } catch (const std::exception& e) {
    Show("ERROR : " + MessageOf(e));
    FError = true;
    view_.SetRunEnabled(false);
    view_.SetPathEnabled(false);
  }
}

std::string DebugSession::UsableSavePath(const std::string& configured) {
  // Windows paths are this system's own on Windows; elsewhere they come from a viewer run by Wine.
  if (env_.saveFolderGiven || kDelimiter == '\\' || !wine::IsWindowsPath(configured)) {
    return configured;
  }
  // Lines of their own, so that the advice is not off-screen in a pane that does not wrap; no
  // advice to use a button that a failed check has disabled.
  const auto unusable = [&](const std::string& why) {
    Show({"WARNING : Save path ", ReportPiece::QuotedPath(configured),
          " in Tessaly.ini is a Windows path and cannot be used here:"});
    Show("    " + why + ".");
    if (!FError)
      Show("    Choose the save folder with " + Quoted("Character Save Path") +
           " (or --save-dir).");
  };
  const auto prefix = wine::FindPrefix(env_.viewerFolder);
  if (!prefix) {
    unusable("the viewer folder is not inside a Wine prefix");
    return configured;
  }
  const auto mapping = wine::MapWindowsPath(*prefix, configured);
  if (!mapping.path) {
    unusable(mapping.problem);
    return configured;
  }
  const std::string mapped = text::PathToUtf8(*mapping.path);
  Show({"Save path ", ReportPiece::QuotedPath(configured),
        " is a Windows path; in the Wine prefix ",
        ReportPiece::QuotedPath(text::PathToUtf8(*prefix)), " it is ",
        ReportPiece::QuotedPath(mapped)});
  return mapped;
}

void DebugSession::SetSavePath(const std::string& folder) {
  // A Windows path that could not be mapped is shown as it is, and goes on in its own style
  // ("C:\save\main\", not "C:\save/main/").
  char delimiter = kDelimiter;
  if (kDelimiter == '/' && wine::IsWindowsPath(folder)) {
    const auto last = folder.find_last_of("\\/");
    if (last != std::string::npos) delimiter = folder[last];
  }
  FSavePath = folder;
  if (FSavePath.empty() || (FSavePath.back() != delimiter && FSavePath.back() != kDelimiter))
    FSavePath += delimiter;
  view_.SetSavePathLabel(FSavePath);
  FMainPath = FSavePath + "main" + delimiter;
}

void DebugSession::btnRunClick() {
  view_.SetButtonPanelEnabled(false);
  view_.ClearLines();
  view_.ProcessPendingEvents();

  RunSummary run;
  // Where no thread can be had, the look is taken when its result is asked for.
  auto lookingAround = std::async(std::launch::async | std::launch::deferred,
                                  [this, inUse = text::Utf8ToPath(FSavePath)] {
                                    return LookAround(inUse);
                                  });
  Surroundings around;
  {
    PanelReenabler reenable(view_);
    Show({"Looking for character directories in ", ReportPiece::QuotedPath(FMainPath)});

    const auto attributesOf = [&](const std::string& name) {
      return AttributeText(platform::EntryAttributes(text::Utf8ToPath(FMainPath + name)));
    };
    std::vector<SaveToLoad> candidates;
    for (const auto& entry : ListMainFolder(FMainPath)) {
      if (entry.name == "." || entry.name == "..") continue;
      if (entry.IsDirectory() && entry.name.front() == '_') {
        const std::string saveFile = FMainPath + entry.name + kDelimiter + kSaveFileName;
        if (const auto kind = ExistingSaveFile(saveFile)) {
          candidates.push_back({entry.name, text::Utf8ToPath(saveFile), *kind});
          Show("    " + entry.name + " OK");
          ++run.validCount;
        } else {
          Show("    " + entry.name + " : ***IGNORED*** : the player.gdc file is missing! ATTR = " +
               attributesOf(entry.name));
          ++run.ignoredCount;
        }
      } else {
        Show("    " + entry.name +
             " : ***IGNORED*** : not a valid Grim Dawn character directory! ATTR = " +
             attributesOf(entry.name));
        ++run.ignoredCount;
      }
    }

    if (run.validCount == 0) {
      Show({"There are NO valid Grim Dawn character directories in ",
            ReportPiece::QuotedPath(FMainPath)});
      Show("Please check your " + Quoted("Character Save Path") + " setting and try again");
    } else {
      Show(std::to_string(run.validCount) + " Valid Grim Dawn character directories found");
      Show(std::to_string(run.ignoredCount) + " Entries ignored");
      Show("Checking header read of the character player.gdc files");

      // Every save file is closed again before the first character's line is shown.
      auto outcomes = LoadCharacters(candidates, LoadThreadsFor(candidates.size()));
      around = lookingAround.get();
      for (auto& outcome : outcomes) {
        if (outcome.osError != 0 && around.game)
          outcome.error = LoadErrorWhileGameRuns(outcome.error, outcome.osError);
        std::string line = "    " + outcome.directory + " : ";
        if (outcome.kind == CharacterOutcome::Kind::Error) {
          line += "ERROR - " + outcome.error;
        } else {
          line += outcome.header->Name + " - " + outcome.header->DualName;
          if (outcome.kind == CharacterOutcome::Kind::NameMismatch)
            line += " : WARNING Name does not match standard directory naming";
        }
        Show(line);
        if (outcome.kind != CharacterOutcome::Kind::Matching) ++run.problemCount;
        ++run.examinedCount;
        run.characters.push_back(std::move(outcome));
      }

      Show("");
      Show(std::to_string(run.examinedCount - run.problemCount) + "/" +
           std::to_string(run.examinedCount) +
           " Characters have been validated as genuine Grim Dawn characters");
      Show(run.problemCount == 0 ? "Tessaly.exe should execute OK with no issues"
                                 : "Tessaly.exe may have issues - please resolve above errors or "
                                   "investigate warnings");
    }
    if (lookingAround.valid()) around = lookingAround.get();
    ShowAfterVerdict(around);
  }

  // The report takes the log's place only once it is whole: a report that cannot be saved (a
  // full disk) leaves the previous one where it was.
  FLog->ReplaceLog(view_.WholeText());
  last_run_ = std::move(run);
  report_not_saved_.reset();
  if (const auto failure = FLog->LastWriteFailure()) {
    report_not_saved_ = failure->reason;
    const std::string kept =
        FileExists(FLogFile) ? "The log file keeps what it held before this run. " : "";
    Show("WARNING : This report could not be saved in " + Quoted(FLogFile) + ": " +
         failure->reason + ". " + kept + ReportWhereabouts(failure->inEventLog));
  }
}

DebugSession::Surroundings DebugSession::LookAround(const std::filesystem::path& inUseFolder) const {
  Surroundings around;
  around.game = FindGameProcess(
      env_.processes ? env_.processes()
                     : platform::TakeProcessSnapshot(platform::SnapshotDetail::kNamesAndCommands));
  around.saveFolders = FindSaveFolders(env_.savePlaces ? *env_.savePlaces : SystemSavePlaces());
  MarkInUse(around.saveFolders, inUseFolder);
  around.newer = NewerSaveFolder(around.saveFolders, InspectSaveFolder(inUseFolder));
  return around;
}

void DebugSession::ShowAfterVerdict(const Surroundings& around) {
  save_folders_ = around.saveFolders;
  if (around.newer || around.game) Show("");
  if (around.newer) Show(NewerSaveFolderAdvice(*around.newer));
  if (around.game) Show(GameRunningNote(*around.game));
}

std::string DebugSession::ReportWhereabouts(bool inEventLog) const {
  if (inEventLog) {
    return "It was filed in the system's event log under " +
           Quoted(text::PathToUtf8(env_.programPath.stem())) + ".";
  }
  return "It is kept nowhere else: copy it from here.";
}

void DebugSession::btnPathClick() {
  auto chosen = view_.PickFolder("Select the GRIM DAWN Save Directory", FSavePath);
  if (!chosen) return;
  SetSavePath(*chosen);
  // The CLI names the folder meant on its own; a window has only its pane to say so.
  if (const auto mistake = FindSaveFolderMistake(*chosen)) {
    std::string hint = "WARNING : " + SaveFolderMistakeText(*mistake);
    if (mistake->meant)
      hint += "; the save folder is probably " + text::PathToUtf8(*mistake->meant);
    Show(hint);
  }
}

void DebugSession::UseItemCatalogue(const std::string& text) {
  FItems = std::make_unique<TItemNames>(text);
}

void DebugSession::FormClose() {
  auto log = std::move(FLog);
  log.reset();
}

}  // namespace tessaly::app
