#include "app/cli/cli_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/cli/console_view.h"

#include "tests/support/demo_folder.h"
#include "tests/support/save_writer.h"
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
  const std::string main = (dir_ / "saves").string() + "/main/";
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

// File names are bytes on this system; one that is not UTF-8 still gives a JSON document.
TEST(CliTest, JsonCarriesNamesThatAreNotUtf8) {
  TempDir dir;
  dir.MakeDir("viewer");
  dir.MakeDir("saves/main/_Caf\xE9");
  const auto r = RunProgram({"--viewer-dir", (dir / "viewer").string(), "--save-dir",
                             (dir / "saves").string(), "--json"});
  EXPECT_EQ(r.code, kExitIssues);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["lines"][1],
            "    _Caf\xEF\xBF\xBD : ***IGNORED*** : the player.gdc file is missing! ATTR = 0x10");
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

// Runs the program in a child process, so that a run that hangs is stopped by the watchdog and
// reported instead of keeping the test waiting for ever.
CliResult RunProgramWithWatchdog(const std::vector<std::string>& args) {
  TempDir capture;
  const auto outFile = capture / "out";
  const pid_t pid = fork();
  if (pid == 0) {
    std::ostringstream out, err;
    const int code = RunCli("tessaly-debugger-cli", args, out, err);
    const std::string text = out.str();
    FILE* f = fopen(outFile.c_str(), "wb");
    if (f == nullptr || fwrite(text.data(), 1, text.size(), f) != text.size()) _exit(120);
    fclose(f);
    _exit(code);
  }
  constexpr auto kWatchdog = std::chrono::seconds(60);
  const auto giveUp = std::chrono::steady_clock::now() + kWatchdog;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program did not finish";
      return {-1, "", ""};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status)) return {-1, "", ""};
  return {WEXITSTATUS(status), tessaly::testing::ReadFileBytes(outFile), ""};
}

// A pipe at the log or at the Notes scratch file is refused at once: the start-up check fails
// with its ERROR line and the program ends blocked instead of waiting on the pipe.
TEST_F(CliDemoTest, PipeAtAWorkingFileFailsItsCheck) {
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"TessalyDebug.log", "Unable to write to log file : "},
      {"Notes/TestNote.txt", "ERROR : The specified file is not a regular file\n"},
  };
  for (const auto& c : cases) {
    const auto pipe = dir_ / "viewer" / c.file;
    std::filesystem::create_directories(pipe.parent_path());
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    const auto r = RunProgramWithWatchdog(Args());
    EXPECT_EQ(r.code, kExitBlocked) << c.file;
    EXPECT_THAT(r.out, HasSubstr(c.error)) << c.file;
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("READY TO RUN"))) << c.file;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << c.file;
    std::filesystem::remove(pipe);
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

TEST(ConsoleViewTest, EachLineIsFlushedAsItIsShown) {
  FlushedOnlyBuffer buffer;
  std::ostream out(&buffer);
  ConsoleView view(out, false);
  view.AppendLine("Checking access to log file");
  EXPECT_EQ(buffer.flushed, "Checking access to log file\n");
  view.AppendLine("Log file initialised - OK");
  EXPECT_EQ(buffer.flushed, "Checking access to log file\nLog file initialised - OK\n");
}

TEST(CliTest, HelpAndVersion) {
  const auto help = RunProgram({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_THAT(help.out, HasSubstr("--viewer-dir DIR"));
  const auto version = RunProgram({"--version"});
  EXPECT_EQ(version.code, kExitOk);
  EXPECT_THAT(version.out,
              ::testing::MatchesRegex(
                  "tessaly-debugger-cli [0-9]+\\.[0-9]+\\.[0-9]+ \\(Build [0-9]+\\)\n"));
}

}  // namespace
}  // namespace tessaly::app
