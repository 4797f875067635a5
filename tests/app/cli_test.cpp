#include "app/cli/cli_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/support/demo_folder.h"
#include "tests/support/save_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

using tessaly::testing::TempDir;
using ::testing::HasSubstr;

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

CliResult RunProgram(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunCli("tessaly-debugger-cli", args, out, err);
  return {code, out.str(), err.str()};
}

// The demo written to a temp folder, run through the program as a user would.
class CliDemoTest : public ::testing::Test {
 protected:
  void SetUp() override { tessaly::testing::WriteDemo(dir_.Path()); }
  std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--viewer-dir", (dir_ / "viewer").string(), "--save-dir",
                                     (dir_ / "saves").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  TempDir dir_;
};

TEST_F(CliDemoTest, PrintsTheStartUpAndTheReportAndExitsWithIssues) {
  const auto r = RunProgram(Args());
  EXPECT_EQ(r.code, kExitIssues);
  EXPECT_EQ(r.err, "");
  const std::string main = (dir_ / "saves").string() +
                           tessaly::testing::PerSystem<std::string>{"/main/", "\\main\\"}.Here();
  EXPECT_THAT(r.out, HasSubstr("INI file access - OK\n\nREADY TO RUN DEBUG TEST ...\n"
                               "Looking for character directories in \"" +
                               main + "\"\n"));
  EXPECT_THAT(r.out, HasSubstr("    _Vessa : Vessa - Blademaster\n"));
  EXPECT_THAT(r.out, HasSubstr("    _Brann : Brannoch - Inquisitor : WARNING Name does not match"));
  EXPECT_THAT(r.out, HasSubstr("    _Orlan : ERROR - Read beyond end of file\n"));
  EXPECT_THAT(r.out, HasSubstr("    _Cid : ***IGNORED*** : the player.gdc file is missing!"));
  EXPECT_THAT(r.out, HasSubstr("1/4 Characters have been validated"));
  // The save folder given on the command line is for this run only.
  EXPECT_THAT(tessaly::testing::ReadFileBytes(dir_ / "viewer" / "Tessaly.ini"),
              HasSubstr("GD Save Path=C:\\Users\\Player"));
}

TEST_F(CliDemoTest, DetailsDescribeEachLoadedCharacterWithItemNames) {
  const auto r = RunProgram(Args({"--details"}));
  const auto details = r.out.substr(r.out.find("may have issues"));
  EXPECT_THAT(details, HasSubstr("\n_Vessa\n    Name                : Vessa\n"));
  EXPECT_THAT(details, HasSubstr("Class               : Soldier / Nightblade (Blademaster)\n"));
  EXPECT_THAT(details, HasSubstr("Relic               : Calamity\n"));
  EXPECT_THAT(details, HasSubstr("Weapon 1            : Shiv\n"));
  // A record path the catalogue does not know is shown as it is stored.
  EXPECT_THAT(details, HasSubstr("Head                : records/items/gearhead/d001_head.dbr\n"));
  EXPECT_THAT(details, HasSubstr("\n_Brann\n"));
  EXPECT_THAT(details, ::testing::Not(HasSubstr("_Orlan")));
}

TEST_F(CliDemoTest, JsonIsOneDocumentWithTheSameReport) {
  const auto r = RunProgram(Args({"--json", "--details"}));
  EXPECT_EQ(r.code, kExitIssues);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["verdict"], "issues");
  EXPECT_EQ(j["blocked"], false);
  EXPECT_EQ(j["examined"], 4);
  EXPECT_EQ(j["problems"], 3);
  EXPECT_EQ(j["lines"].back(),
            "Tessaly.exe may have issues - please resolve above errors or investigate warnings");
  const auto& first = j["characters"][0];
  EXPECT_EQ(first["directory"], "_Brann");
  EXPECT_EQ(first["result"], "warning");
  bool sawRelic = false;
  for (const auto& c : j["characters"])
    if (c["directory"] == "_Vessa")
      for (const auto& item : c["equipment"]) sawRelic |= item["name"] == "Calamity";
  EXPECT_TRUE(sawRelic);
}

TEST(CliTest, ExitCodeFollowsTheVerdict) {
  TempDir dir;
  dir.MakeDir("viewer");
  // No characters at all: issues.
  EXPECT_EQ(
      RunProgram({"--viewer-dir", (dir / "viewer").string(), "--save-dir", (dir / "none").string()})
          .code,
      kExitIssues);
  // One good character: OK.
  tessaly::testing::CharacterSpec character;
  character.name = "Ann";
  dir.WriteFile("saves/main/_Ann/player.gdc", tessaly::testing::MakeCharacterFile(character));
  EXPECT_EQ(RunProgram(
                {"--viewer-dir", (dir / "viewer").string(), "--save-dir", (dir / "saves").string()})
                .code,
            kExitOk);
  // A check that fails blocks the run.
  dir.WriteFile("blocked/Notes", "not a folder");
  const auto blocked = RunProgram({"--viewer-dir=" + (dir / "blocked").string(), "--json"});
  EXPECT_EQ(blocked.code, kExitBlocked);
  EXPECT_EQ(nlohmann::json::parse(blocked.out)["verdict"], "blocked");
}

// File names are bytes on POSIX; one that is not UTF-8 still gives a JSON document. Windows
// names are UTF-16: the byte E9 given as an ANSI name arrives as "é".
TEST(CliTest, JsonCarriesNamesThatAreNotUtf8) {
  TempDir dir;
  dir.MakeDir("viewer");
  dir.MakeDir("saves/main/_Caf\xE9");
  const auto r = RunProgram({"--viewer-dir", (dir / "viewer").string(), "--save-dir",
                             (dir / "saves").string(), "--json"});
  EXPECT_EQ(r.code, kExitIssues);
  const auto j = nlohmann::json::parse(r.out);
  const tessaly::testing::PerSystem<std::string> name{"_Caf\xEF\xBF\xBD", "_Caf\xC3\xA9"};
  EXPECT_EQ(j["lines"][1], "    " + name.Here() +
                               " : ***IGNORED*** : the player.gdc file is missing! ATTR = 0x10");
}

TEST(CliTest, BadUsageNamesTheProblemOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--viewer-dir"}, "option --viewer-dir needs a folder"},
      {{"--save-dir="}, "option --save-dir needs a folder"},
      {{"extra"}, "unexpected argument extra"},
      {{"--viewer-dir", "/no/such/folder/here"},
       "the viewer folder /no/such/folder/here does not exist"},
  };
  for (const auto& c : cases) {
    const auto r = RunProgram(c.args);
    EXPECT_EQ(r.code, kExitUsage) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

TEST(CliTest, HelpAndVersion) {
  const auto help = RunProgram({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_THAT(help.out, HasSubstr("--viewer-dir DIR"));
  const auto version = RunProgram({"--version"});
  EXPECT_EQ(version.code, kExitOk);
  // std::regex: GoogleTest's own regular expressions on Windows know no brackets.
  EXPECT_TRUE(std::regex_match(
      version.out, std::regex(R"(tessaly-debugger-cli [0-9]+\.[0-9]+\.[0-9]+ \(Build [0-9]+\)\n)")))
      << version.out;
}

}  // namespace
}  // namespace tessaly::app
