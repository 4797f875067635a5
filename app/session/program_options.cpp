#include "app/session/program_options.h"

#include <optional>

#include "app/session/report_line.h"

namespace tessaly::app {

namespace {

enum class Takes { Nothing, Folder, File };

constexpr unsigned Bit(Program program) {
  return 1u << static_cast<unsigned>(program);
}

constexpr unsigned kCli = Bit(Program::Cli);
constexpr unsigned kDesktop = Bit(Program::Desktop);
constexpr unsigned kBoth = kCli | kDesktop;

struct Option {
  const char* name;
  const char* alias;  // nullptr: none
  Takes takes;
  unsigned programs;
  std::string ProgramOptions::*text = nullptr;  // where a value goes
  bool ProgramOptions::*flag = nullptr;         // what a switch sets
  // The help's lines; the first follows the option, the others line up under it.
  std::vector<const char*> help;
};

// In the order the help lists them. An option whose help differs between the programs has one
// row for each.
const std::vector<Option>& Options() {
  static const std::vector<Option> options = {
      {"--viewer-dir", nullptr, Takes::Folder, kBoth, &ProgramOptions::viewerDir, nullptr,
       {"the viewer's folder (default: this program's folder)"}},
      {"--save-dir", nullptr, Takes::Folder, kCli, &ProgramOptions::saveDir, nullptr,
       {"the save folder for this run only; Tessaly.ini is not changed"}},
      {"--save-dir", nullptr, Takes::Folder, kDesktop, &ProgramOptions::saveDir, nullptr,
       {"the save folder for this session; Tessaly.ini is not changed"}},
      {"--game-dir", nullptr, Takes::Folder, kBoth, &ProgramOptions::gameDir, nullptr,
       {"the game's folder, whose files name the items (default: the",
        "viewer's folder or one above it, then the Steam libraries)"}},
      {"--details", nullptr, Takes::Nothing, kCli, nullptr, &ProgramOptions::details,
       {"after the report, describe every character that loaded,", "naming the equipped items"}},
      {"--json", nullptr, Takes::Nothing, kCli, nullptr, &ProgramOptions::json,
       {"print the report as one JSON document"}},
      {"--find-saves", nullptr, Takes::Nothing, kCli, nullptr, &ProgramOptions::findSaves,
       {"list the save folders found, newest first, marking the one",
        "Tessaly.ini names, and exit (nothing is written)"}},
      {"--export-catalogue", nullptr, Takes::File, kCli, &ProgramOptions::exportCatalogue,
       nullptr,
       {"write the item catalogue to FILE and exit",
        "(one \"record path=name\" line per item)"}},
      {"--run", nullptr, Takes::Nothing, kDesktop, nullptr, &ProgramOptions::run,
       {"start the test as soon as the window is ready"}},
      {"--version", nullptr, Takes::Nothing, kBoth, nullptr, &ProgramOptions::version,
       {"print the version and exit"}},
      {"--help", "-h", Takes::Nothing, kBoth, nullptr, &ProgramOptions::help,
       {"print this help and exit"}},
  };
  return options;
}

const char* ValueWord(Takes takes) {
  return takes == Takes::File ? "file" : "folder";
}

std::string OptionsHelp(Program program) {
  constexpr std::size_t kColumn = 16;  // the option and its value, before the help
  const std::string indent(2 + kColumn + 2, ' ');
  std::string text;
  for (const Option& o : Options()) {
    if (!(o.programs & Bit(program))) continue;
    std::string shown = o.name;
    if (o.takes == Takes::Folder) shown += " DIR";
    if (o.takes == Takes::File) shown += " FILE";
    if (shown.size() < kColumn) shown.resize(kColumn, ' ');
    text += "  " + shown + "  " + o.help.front() + "\n";
    for (std::size_t i = 1; i < o.help.size(); ++i) text += indent + o.help[i] + "\n";
  }
  return text;
}

}  // namespace

ProgramOptions ParseProgramOptions(Program program, const std::vector<std::string>& args) {
  ProgramOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* match = nullptr;
    std::optional<std::string> value;
    for (const Option& o : Options()) {
      if (!(o.programs & Bit(program))) continue;
      const std::string name = o.name;
      if (arg == name || (o.alias && arg == o.alias)) {
        match = &o;
        if (o.takes != Takes::Nothing) {
          if (i + 1 >= args.size())
            throw UsageError("option " + name + " needs a " + ValueWord(o.takes));
          value = args[++i];
        }
        break;
      }
      // A value may follow the option's name after "=".
      if (o.takes != Takes::Nothing && arg.starts_with(name + "=")) {
        match = &o;
        value = arg.substr(name.size() + 1);
        break;
      }
    }
    if (!match) {
      if (arg.starts_with('-')) throw UsageError("unknown option " + arg);
      throw UsageError("unexpected argument " + arg);
    }
    if (match->takes == Takes::Nothing) {
      options.*(match->flag) = true;
      continue;
    }
    if (value->empty())
      throw UsageError("option " + std::string(match->name) + " needs a " +
                       ValueWord(match->takes));
    options.*(match->text) = *value;
  }
  return options;
}

std::string ProgramUsage(Program program, const std::string& programName) {
  const std::string usage = "Usage: " + programName + " [options]\n\n";
  if (program == Program::Desktop) {
    return usage + R"(Opens the Tessaly Debugger window: it checks that the Tessaly viewer can use its
working files (log, Notes folder, Tessaly.ini) and, on "Run Test", that the
Grim Dawn character save files are readable and genuine.

Options:
)" + OptionsHelp(program);
  }
  return usage + R"(Checks that the Tessaly viewer can use its working files (log, Notes folder,
Tessaly.ini) and that the Grim Dawn character save files are readable and
genuine. Prints the report and rewrites TessalyDebug.log in the viewer folder.

Options:
)" + OptionsHelp(program) +
         R"(
Exit status: 0 no issues, 1 issues or no characters, 2 an environment check
failed, 3 the report could not be saved in the log (it is printed all the same),
64 bad usage.

Files (all in the viewer folder; save files are only read):
  TessalyDebug.log     each run's report replaces it
  Notes/TestNote.txt   created, written and deleted; Notes is made when missing
  Tessaly.ini          key Testing Access of section [FORM], written and removed

Save folders: After the verdict the report names another save folder the game
wrote later than the one checked, and says when the game is running.
--find-saves looks in Steam Cloud (userdata/<account>/219990/remote/save of
each Steam folder: ~/.steam/steam, ~/.local/share/Steam, Flatpak's and Snap's),
each Steam library's Proton prefix, Wine prefixes ($WINEPREFIX, ~/.wine) and
Documents/My Games/Grim Dawn/save (on Windows the Documents known folder,
%USERPROFILE%\Documents and %USERPROFILE%\OneDrive\Documents).

Item names: Read from the game's own files (database/*.arz, resources/*.arc),
once, and cached ($XDG_CACHE_HOME/tessaly-debugger, on Windows
%LOCALAPPDATA%\Tessaly Debugger); when no game is found, from the built-in
catalogue.

Examples:
  )" + programName +
         R"( --viewer-dir ~/Tessaly --save-dir ~/saves
  )" + programName +
         R"( --viewer-dir ~/Tessaly --json > report.json
  )" + programName +
         R"( --viewer-dir ~/Tessaly --find-saves
)";
}

std::string ProgramMessage(const std::string& programName, const std::string& message) {
  return programName + ": " + ReportLine(message) + "\n";
}

std::string UsageErrorText(const std::string& programName, const UsageError& e) {
  return ProgramMessage(programName, e.what()) + "Try '" + programName + " --help'.\n";
}

}  // namespace tessaly::app
