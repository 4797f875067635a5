#include "app/cli/cli_report.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "app/session/item_catalogue_choice.h"
#include "app/session/program_options.h"
#include "app/session/program_start.h"
#include "app/session/report_line.h"
#include "app/session/save_folder_hint.h"
#include "app/session/save_folders.h"
#include "app/session/viewer_folder.h"
#include "base/error_message.h"
#include "base/errors.h"
#include "base/text.h"
#include "library/files/files.h"
#include "platform/output_file.h"
#include "platform/process_info.h"

namespace tessaly::app {

using character::TCharacterEquipment;
using character::TCharacterHeader;
using character::TCharacterStats;
using character::TItemNames;

namespace {

std::string DifficultyText(uint8_t code) {
  const auto name = character::DifficultyName(code);
  return name.empty() ? "unknown (" + std::to_string(code) + ")" : std::string(name);
}

std::string ClassText(const TCharacterHeader& h) {
  if (h.Class1.empty() && h.Class2.empty()) return h.DualName;
  std::string text = h.Class1;
  if (!h.Class2.empty()) text += " / " + h.Class2;
  if (!h.DualName.empty() && h.DualName != h.Class1) text += " (" + h.DualName + ")";
  return text;
}

std::string FloatText(float value) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << value;
  return s.str();
}

std::vector<std::pair<std::string, std::string>> StatisticRows(const TCharacterStats& s) {
  return {{"Level (statistics)", std::to_string(s.Level)},
          {"Experience", std::to_string(s.Experience)},
          {"Modifier points", std::to_string(s.ModifierPoints)},
          {"Skill points", std::to_string(s.SkillPoints)},
          {"Devotion points", std::to_string(s.DevotionPoints)},
          {"Total devotion", std::to_string(s.TotalDevotion)},
          {"Physique", FloatText(s.Physique)},
          {"Cunning", FloatText(s.Cunning)},
          {"Spirit", FloatText(s.Spirit)},
          {"Health", FloatText(s.Health)},
          {"Energy", FloatText(s.Energy)}};
}

std::vector<std::pair<std::string, std::string>> EquipmentSlots(const TCharacterEquipment& e) {
  return {{"Head", e.Head},
          {"Amulet", e.Amulet},
          {"Chest", e.Chest},
          {"Legs", e.Legs},
          {"Feet", e.Feet},
          {"Hands", e.Hands},
          {"Ring 1", e.Ring1},
          {"Ring 2", e.Ring2},
          {"Belt", e.Belt},
          {"Shoulder", e.Shoulder},
          {"Medal", e.Medal},
          {"Relic", e.Relic},
          {"Weapon 1", e.Weapon1},
          {"Weapon 2", e.Weapon2},
          {"Weapon 1 alt", e.Weapon1Alt},
          {"Weapon 2 alt", e.Weapon2Alt}};
}

const char* KindText(CharacterOutcome::Kind kind) {
  switch (kind) {
    case CharacterOutcome::Kind::Matching:
      return "ok";
    case CharacterOutcome::Kind::NameMismatch:
      return "warning";
    case CharacterOutcome::Kind::Error:
      break;
  }
  return "error";
}

nlohmann::json CharacterJson(const CharacterOutcome& c, const TItemNames& items, bool details) {
  nlohmann::json j = {{"directory", c.directory}, {"result", KindText(c.kind)}};
  if (c.kind == CharacterOutcome::Kind::Error) {
    j["error"] = c.error;
    return j;
  }
  const auto& h = *c.header;
  j["name"] = h.Name;
  j["classTitle"] = h.DualName;
  if (!details) return j;
  const auto& info = *c.info;
  j["sex"] = h.Sex;
  j["level"] = h.Level;
  j["class1"] = h.Class1;
  j["class2"] = h.Class2;
  j["classTag"] = h.Tag;
  j["hardcore"] = h.Hardcore == 'Y';
  j["difficulty"] = DifficultyText(info.Difficulty);
  j["greatestDifficulty"] = DifficultyText(info.GreatestDifficulty);
  j["money"] = info.Money;
  nlohmann::json stats = nlohmann::json::object();
  const auto& s = *c.stats;
  stats = {{"level", s.Level},
           {"experience", s.Experience},
           {"modifierPoints", s.ModifierPoints},
           {"skillPoints", s.SkillPoints},
           {"devotionPoints", s.DevotionPoints},
           {"totalDevotion", s.TotalDevotion},
           {"physique", s.Physique},
           {"cunning", s.Cunning},
           {"spirit", s.Spirit},
           {"health", s.Health},
           {"energy", s.Energy}};
  j["statistics"] = stats;
  nlohmann::json equipment = nlohmann::json::array();
  for (const auto& [slot, record] : EquipmentSlots(*c.equipment)) {
    if (record.empty()) continue;
    equipment.push_back({{"slot", slot}, {"record", record}, {"name", items.GetDesc(record)}});
  }
  j["equipment"] = equipment;
  return j;
}

// Given main/ itself or a character folder inside it, the run would find nothing; say which
// folder was probably meant.
void WarnAboutSaveSubfolder(const std::string& saveDir, const std::string& programName,
                            std::ostream& err) {
  const auto mistake = FindSaveFolderMistake(saveDir);
  if (!mistake) return;
  std::string warning = SaveFolderMistakeText(*mistake);
  if (mistake->meant)
    warning += "; you probably meant --save-dir " + text::PathToUtf8(*mistake->meant);
  err << programName << ": warning: " << ReportLine(warning) << '\n';
}

nlohmann::json SaveFoldersJson(const std::vector<SaveFolder>& folders) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& f : folders) {
    nlohmann::json j = {{"path", text::PathToUtf8(f.path)},
                        {"kind", KindName(f.kind)},
                        {"characters", f.contents.characters},
                        {"newest", nullptr},
                        {"inUse", f.inUse}};
    if (f.kind == SaveFolderKind::SteamCloud) j["steamAccount"] = f.steamAccount;
    if (f.contents.newest) {
      j["newest"] = UtcMomentText(*f.contents.newest);
      j["newestCharacter"] = f.contents.newestCharacter;
    }
    list.push_back(std::move(j));
  }
  return list;
}

std::string SaveFolderLine(const SaveFolder& f) {
  std::string line = text::PathToUtf8(f.path) + " | " + KindText(f) + " | " +
                     std::to_string(f.contents.characters) +
                     (f.contents.characters == 1 ? " character" : " characters");
  if (f.contents.newest)
    line += " | last change " + MomentText(*f.contents.newest) + " (" + f.contents.newestCharacter +
            ")";
  if (f.inUse) line += " | in use";
  return line;
}

// --find-saves: the save folders found, the one in use marked; reads and writes nothing of the
// viewer's but its Tessaly.ini.
int FindSaves(const ProgramOptions& options, std::ostream& out) {
  std::optional<std::filesystem::path> inUse;
  std::string inUseFrom;
  if (!options.saveDir.empty()) {
    inUse = text::Utf8ToPath(AbsoluteSaveFolder(options.saveDir));
    inUseFrom = "--save-dir";
  } else {
    const std::filesystem::path viewer = options.viewerDir.empty()
                                             ? platform::ExecutablePath().parent_path()
                                             : text::Utf8ToPath(options.viewerDir);
    if (HoldsViewer(viewer) || !options.viewerDir.empty()) {
      inUse = ConfiguredSaveFolder(viewer);
      inUseFrom = "Tessaly.ini";
    }
  }
  auto folders = FindSaveFolders(SystemSavePlaces());
  if (inUse) MarkInUse(folders, *inUse);
  if (options.json) {
    nlohmann::json j;
    j["saveFolders"] = SaveFoldersJson(folders);
    out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kExitOk;
  }
  if (folders.empty()) {
    out << "No save folder found in the places the game saves to.\n";
  } else {
    out << "Save folders, newest first (path | kind | characters | last change):\n";
    for (const auto& f : folders)
      out << "  " << ReportLine(SaveFolderLine(f) + (f.inUse ? " (" + inUseFrom + ")" : ""))
          << '\n';
  }
  if (inUse && std::none_of(folders.begin(), folders.end(), [](const auto& f) { return f.inUse; }))
    out << ReportLine("The save folder " + inUseFrom + " names, " + text::PathToUtf8(*inUse) +
                      ", is none of these.")
        << '\n';
  return kExitOk;
}

// --export-catalogue: writes the catalogue the details would use, and says where it came from.
int ExportCatalogue(const ProgramOptions& options, const std::string& programName,
                    std::ostream& err) {
  if (const auto problem = GameFolderProblem(options.gameDir); !problem.empty()) {
    err << ProgramMessage(programName, problem);
    return kExitUsage;
  }
  const std::filesystem::path viewer = options.viewerDir.empty()
                                           ? platform::ExecutablePath().parent_path()
                                           : text::Utf8ToPath(options.viewerDir);
  const auto choice = ChooseItemCatalogue(options.gameDir, viewer);
  const std::string_view text =
      choice.text ? std::string_view(*choice.text) : character::ItemCatalogueText();
  try {
    platform::OutputFile file(text::Utf8ToPath(options.exportCatalogue));
    file.Write(text.data(), text.size());
    file.Close();
  } catch (const std::exception& e) {
    err << ProgramMessage(programName, options.exportCatalogue + ": " + MessageOf(e));
    return kExitIssues;
  }
  err << ProgramMessage(programName, choice.note);
  return kExitOk;
}

}  // namespace

int ExitCodeFor(const DebugSession& session) {
  if (session.Blocked()) return kExitBlocked;
  if (session.ReportNotSaved()) return kExitReportNotSaved;
  const auto& run = session.LastRun();
  if (!run || run->examinedCount == 0 || run->problemCount != 0) return kExitIssues;
  return kExitOk;
}

void WriteDetails(std::ostream& out, const RunSummary& run, const TItemNames& items,
                  const std::string& itemNamesNote) {
  if (!itemNamesNote.empty()) out << "\nItem names: " << ReportLine(itemNamesNote) << '\n';
  for (const auto& c : run.characters) {
    if (c.kind == CharacterOutcome::Kind::Error) continue;
    const auto& h = *c.header;
    const auto& info = *c.info;
    // Names and record paths come from the save file: shown escaped like the report's lines.
    out << '\n' << ReportLine(c.directory) << '\n';
    auto row = [&out](const std::string& label, const std::string& value) {
      out << "    " << std::left << std::setw(20) << label << ": " << ReportLine(value) << '\n';
    };
    row("Name", h.Name);
    row("Sex", h.Sex);
    row("Level (header)", std::to_string(h.Level));
    row("Class", ClassText(h));
    row("Hardcore", h.Hardcore == 'Y' ? "yes" : "no");
    row("Difficulty", DifficultyText(info.Difficulty));
    row("Greatest difficulty", DifficultyText(info.GreatestDifficulty));
    row("Money", std::to_string(info.Money));
    for (const auto& [label, value] : StatisticRows(*c.stats)) row(label, value);
    for (const auto& [slot, record] : EquipmentSlots(*c.equipment))
      row(slot, record.empty() ? "(empty)" : items.GetDesc(record));
  }
}

std::string JsonReport(const DebugSession& session, const ConsoleView& view, bool withDetails,
                       const std::string& itemNamesNote) {
  nlohmann::json j;
  j["version"] = view.StatusText(0);
  j["logFile"] = session.LogFile();
  j["savePath"] = session.SavePath();
  j["blocked"] = session.Blocked();
  j["lines"] = view.Lines();
  const int code = ExitCodeFor(session);
  j["reportSaved"] = !session.ReportNotSaved().has_value();
  j["verdict"] = code == kExitOk                                             ? "ok"
                 : code == kExitBlocked                                      ? "blocked"
                 : session.LastRun() && session.LastRun()->examinedCount > 0 ? "issues"
                                                                             : "no-characters";
  if (const auto& run = session.LastRun()) {
    j["validDirectories"] = run->validCount;
    j["ignoredEntries"] = run->ignoredCount;
    j["examined"] = run->examinedCount;
    j["problems"] = run->problemCount;
    if (withDetails && !itemNamesNote.empty()) j["itemNames"] = itemNamesNote;
    j["characters"] = nlohmann::json::array();
    for (const auto& c : run->characters)
      j["characters"].push_back(CharacterJson(c, *session.Items(), withDetails));
  }
  j["saveFolders"] = SaveFoldersJson(session.SaveFolders());
  // File and folder names are bytes here and need not be UTF-8; such bytes become U+FFFD.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

int RunCli(const std::string& programName, const std::vector<std::string>& args, std::ostream& out,
           std::ostream& err, bool outOnTerminal) {
  ProgramOptions options;
  try {
    options = ParseProgramOptions(Program::Cli, args);
  } catch (const UsageError& e) {
    err << UsageErrorText(programName, e);
    return kExitUsage;
  }
  if (options.help) {
    out << ProgramUsage(Program::Cli, programName);
    return kExitOk;
  }
  if (options.version) {
    out << "tessaly-debugger-cli " << Files::VersionStr("", true) << '\n';
    return kExitOk;
  }
  if (!options.exportCatalogue.empty()) return ExportCatalogue(options, programName, err);
  if (options.findSaves) return FindSaves(options, out);

  const auto programPath = platform::ExecutablePath();
  std::filesystem::path viewer =
      options.viewerDir.empty() ? programPath.parent_path() : text::Utf8ToPath(options.viewerDir);
  // Without the option the program must sit beside the viewer; anywhere else it would check
  // (and write its log into) a folder that has nothing to do with the viewer.
  if (options.viewerDir.empty() && !HoldsViewer(viewer)) {
    err << programName << ": "
        << ReportLine("no Tessaly.exe beside this program in " + text::PathToUtf8(viewer))
        << "; name the viewer's folder with --viewer-dir DIR\n";
    return kExitUsage;
  }
  try {
    viewer = CheckedStartFolders(viewer, options);
  } catch (const UsageError& e) {
    err << ProgramMessage(programName, e.what());
    return kExitUsage;
  }
  // Only the details name items: the game's files are not looked for otherwise.
  std::optional<game_data::CatalogueChoice> catalogue;
  if (options.details) catalogue = ChooseItemCatalogue(options.gameDir, viewer);
  const std::string itemNamesNote = catalogue ? catalogue->note : "";
  // The report says it as one of its lines; standard error repeats it only where the report is
  // not read as it runs (JSON, or output to a file or a pipe).
  if (options.json || !outOnTerminal) WarnAboutSaveSubfolder(options.saveDir, programName, err);

  // Into a file or a pipe the report goes in blocks: a write per line would cost a run over
  // many characters more than reading their saves.
  ConsoleView view(out, options.json, outOnTerminal);
  DebugSession session(view, SessionEnvironment{viewer, programPath, !options.saveDir.empty(),
                                                catalogue ? catalogue->text : std::nullopt});
  try {
    session.FormShow();
    if (!session.Blocked()) {
      if (!options.saveDir.empty()) {
        view.SetFolderChoice(AbsoluteSaveFolder(options.saveDir));
        session.btnPathClick();
      }
      session.btnRunClick();
    }
  } catch (const std::exception& e) {
    out.flush();  // the report's lines before the message, where both go to one file
    err << ProgramMessage(programName, MessageOf(e));
    session.FormClose();
    return kExitIssues;
  }

  if (options.json) {
    out << JsonReport(session, view, options.details, itemNamesNote) << '\n';
  } else if (options.details && session.LastRun()) {
    WriteDetails(out, *session.LastRun(), *session.Items(), itemNamesNote);
  }
  out.flush();
  if (const auto& reason = session.ReportNotSaved()) {
    err << ProgramMessage(programName,
                          "the report could not be saved in " + session.LogFile() + ": " + *reason);
  }
  const int code = ExitCodeFor(session);
  session.FormClose();
  return code;
}

}  // namespace tessaly::app
