#include "app/cli/cli_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/cli/console_view.h"

#include "tests/app/cli_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/save_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

const auto* const kIsolated = ::testing::AddGlobalTestEnvironment(new IsolatedUserFolders);

using tessaly::testing::TempDir;
using ::testing::HasSubstr;

TEST_F(CliDemoTest, PrintsTheStartUpAndTheReportAndExitsWithIssues) {
  const auto r = RunProgram(Args());
  EXPECT_EQ(r.code, kExitIssues);
  EXPECT_EQ(r.err, "");
  const std::string main = (dir_ / "saves").string() +
                           tessaly::testing::PerSystem<std::string>{"/main/", "\\main\\"}.Here();
  // The demo's Tessaly.ini holds a Windows save path; --save-dir replaces it, so it is not
  // examined.
  EXPECT_THAT(r.out, HasSubstr("INI file access - OK\n\nREADY TO RUN DEBUG TEST ...\n"));
  EXPECT_THAT(r.out, HasSubstr("\n\nREADY TO RUN DEBUG TEST ...\n"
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

TEST_F(CliDemoTest, DetailsShowSaveFileTextEscaped) {
  tessaly::testing::CharacterSpec forged;
  forged.name = "Eve\r\n    Level               : 99";
  forged.equipped[0] = "records/head.dbr\nTessaly.exe should execute OK with no issues";
  dir_.WriteFile("saves/main/_Eve/player.gdc", tessaly::testing::MakeCharacterFile(forged));
  const auto r = RunProgram(Args({"--details"}));
  const auto details = r.out.substr(r.out.find("\n_Brann\n"));
  EXPECT_THAT(details,
              HasSubstr("    Name                : Eve\\r\\n    Level               : 99\n"));
  EXPECT_THAT(details,
              HasSubstr("    Head                : records/head.dbr\\nTessaly.exe should"));
  EXPECT_THAT(details, ::testing::Not(HasSubstr("\n    Level               : 99\n")));
  EXPECT_THAT(details, ::testing::Not(HasSubstr("\nTessaly.exe should")));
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

// One character whose every value differs from every other, so that a field shown from the
// wrong place, or two fields swapped, changes the output.
class CliDistinctCharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessaly::testing::CharacterSpec c;
    c.name = "Zorah";
    c.sex = 1;
    c.tag = "tagSkillClassName0307";  // Occulist and Inquisitor
    c.level = 71;
    c.hardcore = 0;
    c.info.difficulty = 2;
    c.info.greatestDifficulty = 1;
    c.info.money = 424242;
    c.stats.level = 69;
    c.stats.experience = 1357911;
    c.stats.modifierPoints = 3;
    c.stats.skillPoints = 9;
    c.stats.devotionPoints = 5;
    c.stats.totalDevotion = 41;
    c.stats.physique = 101.5f;
    c.stats.cunning = 202.5f;
    c.stats.spirit = 303.5f;
    c.stats.health = 4040.5f;
    c.stats.energy = 5050.5f;
    for (size_t i = 0; i < c.equipped.size(); ++i)
      c.equipped[i] = "records/test/slot" + std::to_string(i) + ".dbr";
    c.equipped[8] = "records/items/gearaccessories/waist/a01_waist001.dbr";  // Cloth Strap
    c.equipped[10] = "";                                                     // no medal
    c.equipped[11] = "records/items/gearrelic/b001_relic.dbr";               // Calamity
    c.equipped[12] = "records/items/gearweapons/swords1h/a00_sword001.dbr";  // Shiv
    dir_.MakeDir("viewer");
    dir_.WriteFile("saves/main/_Zorah/player.gdc", tessaly::testing::MakeCharacterFile(c));
  }
  CliResult Run(const std::string& option) const {
    return RunProgram({"--viewer-dir", (dir_ / "viewer").string(), "--save-dir",
                       (dir_ / "saves").string(), option});
  }
  TempDir dir_;
};

TEST_F(CliDistinctCharacterTest, DetailsShowEveryFieldFromItsOwnPlace) {
  const auto r = Run("--details");
  EXPECT_EQ(r.code, kExitOk);
  // Where the item names come from, then the character.
  EXPECT_THAT(r.out, HasSubstr("with no issues\n\nItem names: no game found (looked in "));
  const std::string details = r.out.substr(r.out.find("\n\n_Zorah\n") + 1);
  EXPECT_EQ(details,
            "\n_Zorah\n"
            "    Name                : Zorah\n"
            "    Sex                 : Male\n"
            "    Level (header)      : 71\n"
            "    Class               : Occulist / Inquisitor (Deceiver)\n"
            "    Hardcore            : no\n"
            "    Difficulty          : Ultimate\n"
            "    Greatest difficulty : Elite\n"
            "    Money               : 424242\n"
            "    Level (statistics)  : 69\n"
            "    Experience          : 1357911\n"
            "    Modifier points     : 3\n"
            "    Skill points        : 9\n"
            "    Devotion points     : 5\n"
            "    Total devotion      : 41\n"
            "    Physique            : 101.5\n"
            "    Cunning             : 202.5\n"
            "    Spirit              : 303.5\n"
            "    Health              : 4040.5\n"
            "    Energy              : 5050.5\n"
            "    Head                : records/test/slot0.dbr\n"
            "    Amulet              : records/test/slot1.dbr\n"
            "    Chest               : records/test/slot2.dbr\n"
            "    Legs                : records/test/slot3.dbr\n"
            "    Feet                : records/test/slot4.dbr\n"
            "    Hands               : records/test/slot5.dbr\n"
            "    Ring 1              : records/test/slot6.dbr\n"
            "    Ring 2              : records/test/slot7.dbr\n"
            "    Belt                : Cloth Strap\n"
            "    Shoulder            : records/test/slot9.dbr\n"
            "    Medal               : (empty)\n"
            "    Relic               : Calamity\n"
            "    Weapon 1            : Shiv\n"
            "    Weapon 2            : records/test/slot13.dbr\n"
            "    Weapon 1 alt        : records/test/slot14.dbr\n"
            "    Weapon 2 alt        : records/test/slot15.dbr\n");
}

TEST_F(CliDistinctCharacterTest, JsonCarriesEveryFieldUnderItsOwnName) {
  const auto r = Run("--json");
  ASSERT_EQ(r.code, kExitOk);
  const auto j = nlohmann::json::parse(r.out)["characters"];
  ASSERT_EQ(j.size(), 1u);
  auto expected = nlohmann::json::parse(R"({
    "directory": "_Zorah", "result": "ok", "name": "Zorah", "classTitle": "Deceiver"})");
  EXPECT_EQ(j[0], expected);  // without --details: only the outcome

  const auto detailed =
      nlohmann::json::parse(RunProgram({"--viewer-dir", (dir_ / "viewer").string(), "--save-dir",
                                        (dir_ / "saves").string(), "--json", "--details"})
                                .out)["characters"][0];
  expected.update(nlohmann::json::parse(R"({
    "sex": "Male", "level": 71, "class1": "Occulist", "class2": "Inquisitor",
    "classTag": "tagSkillClassName0307", "hardcore": false, "difficulty": "Ultimate",
    "greatestDifficulty": "Elite", "money": 424242,
    "statistics": {"level": 69, "experience": 1357911, "modifierPoints": 3, "skillPoints": 9,
                   "devotionPoints": 5, "totalDevotion": 41, "physique": 101.5, "cunning": 202.5,
                   "spirit": 303.5, "health": 4040.5, "energy": 5050.5}})"));
  nlohmann::json equipment = nlohmann::json::array();
  const char* slots[] = {"Head",     "Amulet",   "Chest",        "Legs",        "Feet",  "Hands",
                         "Ring 1",   "Ring 2",   "Belt",         "Shoulder",    "Medal", "Relic",
                         "Weapon 1", "Weapon 2", "Weapon 1 alt", "Weapon 2 alt"};
  for (size_t i = 0; i < std::size(slots); ++i) {
    const std::string record = "records/test/slot" + std::to_string(i) + ".dbr";
    if (i == 8) {
      equipment.push_back({{"slot", "Belt"},
                           {"record", "records/items/gearaccessories/waist/a01_waist001.dbr"},
                           {"name", "Cloth Strap"}});
    } else if (i == 10) {
      continue;  // an empty slot is left out
    } else if (i == 11) {
      equipment.push_back({{"slot", "Relic"},
                           {"record", "records/items/gearrelic/b001_relic.dbr"},
                           {"name", "Calamity"}});
    } else if (i == 12) {
      equipment.push_back({{"slot", "Weapon 1"},
                           {"record", "records/items/gearweapons/swords1h/a00_sword001.dbr"},
                           {"name", "Shiv"}});
    } else {
      equipment.push_back({{"slot", slots[i]}, {"record", record}, {"name", record}});
    }
  }
  expected["equipment"] = equipment;
  EXPECT_EQ(detailed, expected) << detailed.dump(2);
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
  // So does an INI file too large to be read.
  const auto ini = dir.WriteFile("large-ini/Tessaly.ini", "[FORM]\r\n");
  std::filesystem::resize_file(ini, (std::uintmax_t{1} << 20) + 1);
  const auto large = RunProgram({"--viewer-dir", (dir / "large-ini").string()});
  EXPECT_EQ(large.code, kExitBlocked);
  EXPECT_THAT(large.out, HasSubstr("Tessaly.ini: the file is larger than 1 MiB"));
}

// File names are bytes on POSIX; one that is not UTF-8 still gives a JSON document, with the
// byte shown escaped as in the report. Windows names are UTF-16: the byte E9 given as an ANSI
// name arrives as "é".
TEST(CliTest, JsonCarriesNamesThatAreNotUtf8) {
  TempDir dir;
  dir.MakeDir("viewer");
  dir.MakeDir("saves/main/_Caf\xE9");
  const auto r = RunProgram({"--viewer-dir", (dir / "viewer").string(), "--save-dir",
                             (dir / "saves").string(), "--json"});
  EXPECT_EQ(r.code, kExitIssues);
  const auto j = nlohmann::json::parse(r.out);
  const tessaly::testing::PerSystem<std::string> name{"_Caf\\xE9", "_Caf\xC3\xA9"};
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

TEST(CliTest, ViewerFolderThatIsAFileIsNotAFolder) {
  TempDir dir;
  const auto file = dir.WriteFile("Tessaly.exe", "MZ");
  const auto r = RunProgram({"--viewer-dir", file.string()});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_EQ(r.err,
            "tessaly-debugger-cli: the viewer folder " + file.string() + " is not a folder\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "Notes"));
}

// The test program's own folder holds no Tessaly.exe: without the option there is no viewer
// folder, and nothing is written anywhere.
TEST(CliTest, WithoutTheViewerBesideItTheMissingOptionIsNamed) {
  const auto r = RunProgram({});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, HasSubstr("no Tessaly.exe beside this program"));
  EXPECT_THAT(r.err, HasSubstr("--viewer-dir DIR"));
}

TEST(CliTest, SaveFolderGivenOneLevelTooDeepNamesTheFolderMeant) {
  TempDir dir;
  dir.MakeDir("viewer");
  dir.WriteFile("save/main/_Ann/player.gdc", "x");
  const std::string save = (dir / "save").string();
  const std::pair<std::string, std::string> cases[] = {
      {save + "/main",
       "looks like the main folder, not a save folder (the save folder is the one "
       "that holds main/); you probably meant --save-dir " +
           save + "\n"},
      {save + "/main/", "you probably meant --save-dir " + save + "\n"},
      {save + "/main/_Ann",
       "looks like a character folder, not a save folder (the save folder is "
       "the one that holds main/); you probably meant --save-dir " +
           save + "\n"},
      {save, ""},  // the right folder: nothing to say
  };
  for (const auto& [given, said] : cases) {
    const auto r = RunProgram({"--viewer-dir", (dir / "viewer").string(), "--save-dir", given});
    if (said.empty()) {
      EXPECT_EQ(r.err, "") << given;
    } else {
      EXPECT_THAT(r.err, HasSubstr(said)) << given;
      EXPECT_THAT(r.err, ::testing::StartsWith("tessaly-debugger-cli: warning: ")) << given;
    }
  }
}

// Said once: in the report read on a terminal; on standard error where the report goes to a file,
// a pipe or JSON (standard output stays JSON alone).
TEST(CliTest, SaveFolderHintIsSaidOnceInEachOutput) {
  TempDir dir;
  dir.MakeDir("viewer");
  dir.WriteFile("save/main/_Ann/player.gdc", "x");
  const std::string save = (dir / "save").string();
  const std::string inReport = "looks like the main folder, not a save folder";
  struct Case {
    bool terminal;
    bool json;
    bool onErr;
  };
  for (const auto& c : {Case{true, false, false}, Case{false, false, true}, Case{true, true, true},
                        Case{false, true, true}}) {
    std::vector<std::string> args = {"--viewer-dir", (dir / "viewer").string(), "--save-dir",
                                     save + "/main"};
    if (c.json) args.push_back("--json");
    const auto r = RunProgram(args, c.terminal);
    const std::string name =
        std::string(c.terminal ? "terminal" : "pipe") + (c.json ? " --json" : "");
    auto count = [](const std::string& text, const std::string& part) {
      size_t n = 0;
      for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
      return n;
    };
    // The run empties the pane, so JSON's lines need not keep it; the text report shows it as
    // it comes.
    EXPECT_EQ(count(r.out, inReport), c.json ? 0u : 1u) << name << "\n" << r.out;
    EXPECT_EQ(count(r.err, inReport), c.onErr ? 1u : 0u) << name << "\n" << r.err;
    if (c.json) {
      EXPECT_TRUE(nlohmann::json::accept(r.out)) << name;
    }
  }
}

// A stream that passes on only what is flushed, as a pipe to another program does.
class FlushedOnlyBuffer : public std::stringbuf {
 public:
  std::string flushed;

 protected:
  int sync() override {
    flushed = str();
    return 0;
  }
};

// On a terminal each line is flushed as it is shown; into a file or a pipe the lines wait for the
// stream's own flush.
TEST(ConsoleViewTest, LinesAreFlushedAsShownOnlyOnATerminal) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal);
    FlushedOnlyBuffer buffer;
    std::ostream out(&buffer);
    ConsoleView view(out, false, terminal);
    view.AppendLine("Checking access to log file");
    EXPECT_EQ(buffer.flushed, terminal ? "Checking access to log file\n" : "");
    view.AppendLine("Log file initialised - OK");
    out.flush();
    EXPECT_EQ(buffer.flushed, "Checking access to log file\nLog file initialised - OK\n");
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
