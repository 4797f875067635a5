/*
 * Runs the command-line program against a temporary home and checks how it reports the save
 * folders it finds, with --find-saves and after an ordinary run, as text and as JSON. The fixture
 * points the home variables at its own tree, so the search for Documents ends there. A test first
 * writes Tessaly.ini to choose the folder in use and then runs the program, since the run reads
 * that file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "app/cli/cli_report.h"
#include "tests/app/cli_fixture.h"
#include "tests/support/environment.h"
#include "tests/support/save_writer.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A home whose Documents hold the game's save folder with one character, and a viewer whose
// Tessaly.ini names either that folder or another one.
class CliSaveFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    tessaly::testing::CharacterSpec anna;
    anna.name = "Anna";
    dir_.WriteFile("home/Documents/My Games/Grim Dawn/save/main/_Anna/player.gdc",
                   tessaly::testing::MakeCharacterFile(anna));
    dir_.WriteFile("viewer/Tessaly.exe", "MZ");
    // Holds no character folder, so a run that uses "other" has nothing to validate.
    dir_.MakeDir("other/main");
  }
  // Writes the whole file, so each call in a loop replaces the folder named by the call before.
  void NameInIni(const fs::path& saveFolder) const {
    dir_.WriteFile("viewer/Tessaly.ini", "[PATHS]\r\nGD Save Path=" + saveFolder.string() + "\r\n");
  }
  // make_preferred turns "/" into "\" on Windows, to match the path as the program prints it; on
  // POSIX it changes nothing.
  fs::path Saves() const {
    return (dir_ / "home/Documents/My Games/Grim Dawn/save").make_preferred();
  }
  CliResult Run(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--viewer-dir", (dir_ / "viewer").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args);
  }

  // Declared before the two environment members: their initialisers use its path, and members are
  // built in this order and destroyed in the reverse one.
  TempDir dir_;
  // Documents is found through the home on POSIX and through the profile on Windows.
  tessaly::testing::ScopedEnvironment home_{"HOME", (dir_ / "home").string()};
  tessaly::testing::ScopedEnvironment profile_{"USERPROFILE", (dir_ / "home").string()};
};

TEST_F(CliSaveFolders, FindSavesListsTheFolderMarksTheOneInUseAndWritesNothing) {
  const struct {
    const char* name;
    bool iniNamesIt;
    std::vector<std::string> extra;
    std::string mark;
  } cases[] = {
      {"named in Tessaly.ini", true, {}, " | in use (Tessaly.ini)"},
      {"another folder in Tessaly.ini", false, {}, ""},
      {"given for the run", false, {"--save-dir", Saves().string()}, " | in use (--save-dir)"},
  };
  for (const auto& c : cases) {
    NameInIni(c.iniNamesIt ? Saves() : dir_ / "other");
    auto extra = c.extra;
    extra.push_back("--find-saves");
    const auto r = Run(extra);
    EXPECT_EQ(r.code, kExitOk) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // Path and mark are escaped so that their dots, backslashes, bars and brackets count as plain
    // text: " | in use (--save-dir)" becomes " \| in use \(--save-dir\)". The line end after the
    // mark matters too: with an empty mark the line must stop at "(_Anna)", so an unexpected mark
    // fails the match.
    const std::regex line(
        "\n  " +
        std::regex_replace(Saves().string(), std::regex(R"([\\.^$|()\[\]{}*+?])"), R"(\$&)") +
        R"( \| Documents \| 1 character \| last change \d{4}-\d\d-\d\d \d\d:\d\d \(_Anna\))" +
        std::regex_replace(c.mark, std::regex(R"([|()])"), R"(\$&)") + "\n");
    EXPECT_TRUE(std::regex_search(r.out, line)) << c.name << ":\n" << r.out;
    if (c.mark.empty()) {
      EXPECT_THAT(r.out, HasSubstr("The save folder Tessaly.ini names, " +
                                   (dir_ / "other").string() + ", is none of these."));
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "viewer/TessalyDebug.log"));
  EXPECT_FALSE(fs::exists(dir_ / "viewer/Notes"));
}

TEST_F(CliSaveFolders, JsonHasTheSaveFoldersWithFindSavesAndAfterARun) {
  NameInIni(dir_ / "other");
  const auto find = Run({"--find-saves", "--json"});
  ASSERT_EQ(find.code, kExitOk);
  const auto run = Run({"--json"});
  EXPECT_EQ(run.code, kExitIssues);  // no character in the folder in use
  for (const auto& document : {nlohmann::json::parse(find.out), nlohmann::json::parse(run.out)}) {
    const auto& folders = document.at("saveFolders");
    // Looked up by path, so the test does not depend on the order of the list or on what else is
    // in it.
    const auto ours = std::find_if(folders.begin(), folders.end(),
                                   [&](const auto& f) { return f.at("path") == Saves().string(); });
    ASSERT_NE(ours, folders.end()) << document.dump(2);
    EXPECT_EQ(ours->at("kind"), "Documents");
    EXPECT_EQ(ours->at("characters"), 1);
    EXPECT_EQ(ours->at("newestCharacter"), "_Anna");
    // JSON gives the time with seconds and a closing Z, where the text listing stops at the
    // minutes.
    EXPECT_TRUE(std::regex_match(ours->at("newest").get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    EXPECT_EQ(ours->at("inUse"), false);
  }
  // The run's report names the folder the game wrote, after the verdict.
  const auto lines = nlohmann::json::parse(run.out).at("lines");
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back().get<std::string>(),
              HasSubstr("NOTE : The game last saved in " + Saves().string() + " (Documents, "));
}

}  // namespace
}  // namespace tessaly::app
