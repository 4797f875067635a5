#pragma once
// The session's test fixture: a viewer folder and a save folder side by side, a recording view, and
// the report's fixed lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "app/session/debug_session.h"
#include "tests/app/recording_view.h"
#include "tests/support/save_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

using tessaly::testing::CharacterSpec;
using tessaly::testing::MakeCharacterFile;
using tessaly::testing::ReadFileBytes;
using tessaly::testing::RecordingView;
using tessaly::testing::SaveFile;
using tessaly::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string kReady = "READY TO RUN DEBUG TEST ...";
const std::string kVerdictOk = "Tessaly.exe should execute OK with no issues";
const std::string kVerdictIssues =
    "Tessaly.exe may have issues - please resolve above errors or investigate warnings";
const std::string kStartEntry = "Tessaly Debugger - starting application";

// A path text with the system's delimiter in place of each "/".
std::string Native(std::string path) {
  const char delimiter = tessaly::testing::PerSystem<char>{'/', '\\'}.Here();
  for (char& c : path) {
    if (c == '/') c = delimiter;
  }
  return path;
}

// The save folder when none is configured: the system drive's root.
const std::string kRoot = tessaly::testing::PerSystem<std::string>{"/", "c:\\"}.Here();

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The log holds exactly these entries (time stamp, " - ", the text, CRLF) and nothing else.
[[maybe_unused]] void ExpectLogEntries(const std::filesystem::path& log,
                                       const std::vector<std::string>& texts) {
  std::string expected;
  const std::string content = ReadFileBytes(log);
  const std::regex stamp(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d - )");
  size_t pos = 0;
  for (const auto& text : texts) {
    std::smatch m;
    const std::string rest = content.substr(pos);
    ASSERT_TRUE(std::regex_search(rest, m, stamp)) << content;
    ASSERT_EQ(rest.substr(m.length(), text.size() + 2), text + "\r\n") << content;
    pos += m.length() + text.size() + 2;
  }
  EXPECT_EQ(pos, content.size()) << content;
}

// A viewer folder and a save folder side by side, and a session over them.
class SessionTest : public ::testing::Test {
 protected:
  std::filesystem::path Viewer() const { return dir_ / "viewer"; }
  std::string ViewerText() const { return Viewer().string() + Native("/"); }
  std::string SaveText() const { return (dir_ / "saves").string() + Native("/"); }
  std::string MainText() const { return SaveText() + Native("main/"); }

  void SetUp() override { std::filesystem::create_directories(Viewer()); }

  void WriteIni(const std::string& content) const { dir_.WriteFile("viewer/Tessaly.ini", content); }
  void PointIniAtSaves() const {
    WriteIni("[PATHS]\r\nGD Save Path=" + (dir_ / "saves").string() + "\r\n");
  }
  void AddCharacter(const std::string& directory, const std::string& content) const {
    dir_.WriteFile("saves/main/" + directory + "/player.gdc", content);
  }

  // The other save folders and the running processes are made up (none unless a test sets
  // them), so no test depends on the home or the programs of the machine it runs on.
  DebugSession& Start() {
    SessionEnvironment env{Viewer(), "/opt/tessaly/tessaly-debugger"};
    env.savePlaces = places_;
    env.processes = [this] { return processes_; };
    session_ = std::make_unique<DebugSession>(view_, std::move(env));
    session_->FormShow();
    return *session_;
  }

  std::vector<std::string> StartupLinesOk() const {
    return {"Checking access to log file",
            "Log file initialised - OK",
            "Checking access to Notes directory " + Quoted(ViewerText() + Native("Notes/")),
            "Create,Write and Delete " + Quoted(ViewerText() + Native("Notes/TestNote.txt")),
            "Notes directory access - OK",
            "Checking access to INI file " + Quoted(ViewerText() + "Tessaly.ini"),
            "INI file access - OK",
            "",
            kReady};
  }

  TempDir dir_;
  RecordingView view_;
  SavePlaces places_;
  std::vector<platform::ProcessEntry> processes_;
  std::unique_ptr<DebugSession> session_;
};

}  // namespace
}  // namespace tessaly::app
