/*
 * Checks that the command-line program and the window accept the right options, list them in their
 * help and report mistakes in a form fit for a terminal. Parsing outcomes, good or bad, are
 * flattened into one string by a helper, so a table row can hold either kind. The help test feeds
 * the listed options back through that helper, which ties the help text to what the parser really
 * takes.
 */
#include "app/session/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::app {
namespace {

// What a command line gave, in one line to compare: the options set, or the usage error.
std::string Parsed(Program program, const std::vector<std::string>& args) {
  // Only UsageError becomes text; another exception type would escape and fail the test.
  try {
    const ProgramOptions o = ParseProgramOptions(program, args);
    // The three folders are written even when empty, so an option that filled the wrong one shows
    // up in the comparison.
    std::string s = "viewer=" + o.viewerDir + " save=" + o.saveDir + " game=" + o.gameDir;
    if (!o.exportCatalogue.empty()) s += " export=" + o.exportCatalogue;
    // The flags come out in this fixed order, whatever the order of the arguments. Only the first
    // entry spells out `std::pair`: it sets the element type that the bare braces after it take.
    for (const auto& [set, name] : {std::pair{o.details, "details"}, {o.json, "json"},
                                    {o.run, "run"}, {o.help, "help"}, {o.version, "version"}})
      if (set) s += std::string(" ") + name;
    return s;
  } catch (const UsageError& e) {
    // No successful result begins with "error", since those begin with "viewer="; the help test
    // relies on this to tell the two apart.
    return std::string("error: ") + e.what();
  }
}

TEST(ProgramOptions, OneTableForTheCommandLineAndTheWindow) {
  constexpr Program kCli = Program::Cli, kDesktop = Program::Desktop;
  struct Case {
    Program program;
    std::vector<std::string> args;
    std::string parsed;
  } cases[] = {
      {kCli, {}, "viewer= save= game="},
      {kDesktop, {}, "viewer= save= game="},
      {kDesktop, {"--viewer-dir", "/v", "--save-dir=/s", "--run"}, "viewer=/v save=/s game= run"},
      {kDesktop, {"--viewer-dir", "C:\\Games\\Tessaly Viewer"},
       "viewer=C:\\Games\\Tessaly Viewer save= game="},
      {kCli, {"--game-dir=/games/Grim Dawn", "--details", "--json"},
       "viewer= save= game=/games/Grim Dawn details json"},
      {kCli, {"--export-catalogue", "names.txt"}, "viewer= save= game= export=names.txt"},
      {kCli, {"-h", "--version"}, "viewer= save= game= help version"},
      {kDesktop, {"-h"}, "viewer= save= game= help"},
      {kCli, {"--viewer-dir"}, "error: option --viewer-dir needs a folder"},
      {kDesktop, {"--save-dir="}, "error: option --save-dir needs a folder"},
      {kCli, {"--export-catalogue="}, "error: option --export-catalogue needs a file"},
      {kDesktop, {"--game-dir"}, "error: option --game-dir needs a folder"},
      // Each program takes only its own options.
      {kDesktop, {"--json"}, "error: unknown option --json"},
      {kDesktop, {"--export-catalogue", "x"}, "error: unknown option --export-catalogue"},
      {kCli, {"--run"}, "error: unknown option --run"},
      {kCli, {"--details=yes"}, "error: unknown option --details=yes"},
      {kCli, {"folder"}, "error: unexpected argument folder"},
  };
  for (const Case& c : cases) {
    // The rows have no names, so a failure prints the arguments that caused it.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Parsed(c.program, c.args), c.parsed);
  }
}

// The help lists exactly the options the program takes, each with its value's word.
TEST(ProgramOptions, TheHelpNamesEveryOptionTheProgramTakes) {
  struct Case {
    Program program;
    std::vector<std::string> listed, notListed;
  } cases[] = {
      {Program::Cli,
       {"--viewer-dir DIR", "--save-dir DIR", "--game-dir DIR", "--details", "--json",
        "--export-catalogue FILE", "--version", "--help"},
       {"--run"}},
      {Program::Desktop,
       {"--viewer-dir DIR", "--save-dir DIR", "--game-dir DIR", "--run", "--version", "--help"},
       {"--json", "--details", "--export-catalogue"}},
  };
  for (const Case& c : cases) {
    const std::string help = ProgramUsage(c.program, "prog");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the help begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: prog [options]\n", 0), 0u);
    for (const std::string& option : c.listed) {
      // The line break and two spaces in front and the space behind pin the option to the start of
      // its own line, so a mention inside another option's description does not count.
      EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option;
      // "--viewer-dir DIR" is cut to "--viewer-dir" and parsed with the value "x"; "--details"
      // holds no space, so `find` gives npos, the whole text is kept and it is parsed alone.
      const std::string name = option.substr(0, option.find(' '));
      const bool takesValue = option.find(' ') != std::string::npos;
      EXPECT_EQ(Parsed(c.program, takesValue ? std::vector<std::string>{name, "x"}
                                             : std::vector<std::string>{name})
                    .rfind("error", 0),
                std::string::npos)
          << name << " is listed but not taken";
    }
    // Searched for anywhere in the text, so even a passing mention of the other program's option
    // fails.
    for (const std::string& option : c.notListed)
      EXPECT_EQ(help.find(option), std::string::npos) << option;
  }
}

// An argument may hold any bytes: a usage error shows them escaped, never raw on the terminal.
TEST(ProgramOptions, UsageErrorsAreEscapedForTheTerminal) {
  // The escape byte must come out as the four characters \x1B and the line break as a backslash
  // and an n. The only real line breaks left are the two that end the message's own lines.
  const UsageError e("unknown option --x\x1b[31m\nfake line");
  EXPECT_EQ(UsageErrorText("tessaly-debugger", e),
            "tessaly-debugger: unknown option --x\\x1B[31m\\nfake line\n"
            "Try 'tessaly-debugger --help'.\n");
  // A plain message is escaped the same way, here a tab, but gets no line pointing to the help.
  EXPECT_EQ(ProgramMessage("p", "the viewer folder /x\ty does not exist"),
            "p: the viewer folder /x\\ty does not exist\n");
}

}  // namespace
}  // namespace tessaly::app
