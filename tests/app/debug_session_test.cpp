#include "app/session/debug_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "platform/file_in_use.h"
#include "tests/app/session_fixture.h"
#include "tests/support/save_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

TEST_F(SessionTest, StartUpReportsEveryCheckAndReadsTheSavePath) {
  WriteIni("; viewer settings\r\n[PATHS]\r\nGD Save Path=" + Native("/games/Grim Dawn/save") +
           "\r\n[FORM]\r\nTop=5\r\n");
  const auto& session = Start();

  EXPECT_THAT(view_.lines, ElementsAreArray(StartupLinesOk()));
  EXPECT_FALSE(view_.status[0].empty());
  EXPECT_EQ(view_.status[1], " Logging to file " + Quoted(ViewerText() + "TessalyDebug.log"));
  EXPECT_EQ(view_.label, Native("/games/Grim Dawn/save/"));
  EXPECT_EQ(session.MainPath(), Native("/games/Grim Dawn/save/main/"));
  EXPECT_TRUE(view_.runEnabled && view_.pathEnabled && !session.Blocked());

  ExpectLogEntries(Viewer() / "TessalyDebug.log", {kStartEntry});
  EXPECT_FALSE(std::filesystem::exists(Viewer() / "Notes" / "TestNote.txt"));
  // The access test leaves the other lines as they were and no test key behind.
  EXPECT_EQ(ReadFileBytes(Viewer() / "Tessaly.ini"),
            "; viewer settings\r\n[PATHS]\r\nGD Save Path=" + Native("/games/Grim Dawn/save") +
                "\r\n[FORM]\r\nTop=5\r\n");
}

// The session's limit is 10000 KB: a log between 9999 and 10000 KB keeps growing. Sparse, so
// the test takes no disk space.
TEST_F(SessionTest, LogJustUnderTheSessionsLimitIsNotArchived) {
  const auto log = Viewer() / "TessalyDebug.log";
  dir_.WriteFile("viewer/TessalyDebug.log", "");
  std::filesystem::resize_file(log, 10'239'000);
  Start();
  EXPECT_FALSE(std::filesystem::exists(Viewer() / "TessalyDebug.olg"));
  EXPECT_GT(std::filesystem::file_size(log), 10'239'000u);
}

// A log that is also another file's name (a hard link) is not written through: the other file
// keeps its bytes, the log keeps its lines and takes the new one.
TEST_F(SessionTest, LogWithOtherNamesIsSeparatedBeforeItsFirstLine) {
  const auto log = Viewer() / "TessalyDebug.log";
  dir_.WriteFile("viewer/TessalyDebug.log", "earlier line\r\n");
  const auto other = dir_ / "elsewhere.txt";
  std::error_code ec;
  std::filesystem::create_hard_link(log, other, ec);
  if (ec) GTEST_SKIP() << "no hard links on this file system: " << ec.message();
  Start();
  EXPECT_EQ(view_.lines, StartupLinesOk());
  EXPECT_EQ(tessaly::testing::ReadFileBytes(other), "earlier line\r\n");
  const std::string written = tessaly::testing::ReadFileBytes(log);
  EXPECT_EQ(written.rfind("earlier line\r\n", 0), 0u) << written;
  EXPECT_NE(written.find("Tessaly Debugger - starting application"), std::string::npos) << written;
  EXPECT_FALSE(std::filesystem::equivalent(log, other));
}

TEST_F(SessionTest, SavePathAlreadyEndingInADelimiterIsUsedUnchanged) {
  WriteIni("[PATHS]\nGD Save Path=" + Native("/srv/saves/") + "\n");
  Start();
  EXPECT_EQ(view_.label, Native("/srv/saves/"));
  EXPECT_EQ(session_->MainPath(), Native("/srv/saves/main/"));
}

TEST_F(SessionTest, WithoutAnIniFileTheSavePathIsTheRootAndTheFileIsCreated) {
  Start();
  EXPECT_THAT(view_.lines, ElementsAreArray(StartupLinesOk()));
  EXPECT_EQ(view_.label, kRoot);
  EXPECT_EQ(session_->MainPath(), kRoot + Native("main/"));
  const std::string ini = ReadFileBytes(Viewer() / "Tessaly.ini");
  EXPECT_NE(ini.find("[FORM]"), std::string::npos);
  EXPECT_EQ(ini.find("Testing Access"), std::string::npos);
}

TEST_F(SessionTest, FailedLogCheckBlocksBeforeTouchingNotesOrIni) {
  // A directory where the log file should be: the log writer cannot create it.
  dir_.MakeDir("viewer/TessalyDebug.log");
  WriteIni("[PATHS]\r\nGD Save Path=/x\r\n");
  const auto& session = Start();

  EXPECT_THAT(view_.lines,
              ElementsAre("Checking access to log file",
                          "Unable to write to log file : " + ViewerText() + "TessalyDebug.log",
                          "ERROR : " +
                              tessaly::testing::PerSystem<std::string>{
                                  "I/O error 21: Is a directory", "File access denied"}
                                  .Here()));
  EXPECT_TRUE(session.Blocked());
  EXPECT_FALSE(view_.runEnabled);
  EXPECT_FALSE(view_.pathEnabled);
  EXPECT_FALSE(std::filesystem::exists(Viewer() / "Notes"));
  EXPECT_EQ(ReadFileBytes(Viewer() / "Tessaly.ini"), "[PATHS]\r\nGD Save Path=/x\r\n");
  EXPECT_EQ(view_.label, std::string(28, ' '));
}

TEST_F(SessionTest, FailedNotesCheckBlocksAndLeavesTheIniAlone) {
  dir_.WriteFile("viewer/Notes", "a file where the Notes folder belongs");
  const auto& session = Start();

  ASSERT_EQ(view_.lines.size(), 5u);
  EXPECT_EQ(view_.lines[2],
            "Checking access to Notes directory " + Quoted(ViewerText() + Native("Notes/")));
  EXPECT_EQ(view_.lines[3],
            "Create,Write and Delete " + Quoted(ViewerText() + Native("Notes/TestNote.txt")));
  // A file where the folder should be.
  const auto message =
      tessaly::testing::PathNotFound("I/O error " + std::to_string(ENOTDIR) + ": Not a directory");
  EXPECT_EQ(view_.lines[4], "ERROR : " + message.Here());
  EXPECT_TRUE(session.Blocked());
  EXPECT_FALSE(view_.runEnabled || view_.pathEnabled);
  EXPECT_FALSE(std::filesystem::exists(Viewer() / "Tessaly.ini"));
  EXPECT_EQ(view_.label, std::string(28, ' '));
}

TEST_F(SessionTest, LeftOverReadOnlyScratchFileFailsTheNotesCheck) {
  // No write permission for anyone stands for the read-only attribute, which binds root too.
  const auto scratch = dir_.WriteFile("viewer/Notes/TestNote.txt", "old");
  std::filesystem::permissions(scratch, std::filesystem::perms::owner_read);
  const auto& session = Start();

  ASSERT_EQ(view_.lines.size(), 5u);
  EXPECT_EQ(view_.lines[4], "ERROR : File access denied");
  EXPECT_TRUE(session.Blocked());
  EXPECT_EQ(ReadFileBytes(scratch), "old");
}

// A log that takes nothing would lose the run's report: the check fails instead of saying OK.
TEST_F(SessionTest, ReadOnlyLogFailsTheLogCheck) {
  const auto log = dir_.WriteFile("viewer/TessalyDebug.log", "old\r\n");
  std::filesystem::permissions(log, std::filesystem::perms::owner_read);
  const auto& session = Start();

  EXPECT_THAT(view_.lines,
              ElementsAre("Checking access to log file",
                          "Unable to write to log file : " + ViewerText() + "TessalyDebug.log",
                          "ERROR : File access denied"));
  EXPECT_TRUE(session.Blocked());
  EXPECT_EQ(ReadFileBytes(log), "old\r\n");
}

// The log turned unwritable during the session: the report is shown with a line saying it was
// not saved, and where it may be found; the next run that saves it says nothing of the kind.
TEST_F(SessionTest, ReportTheLogCannotTakeIsSaidToBeLost) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  Start();
  const auto log = Viewer() / "TessalyDebug.log";
  std::filesystem::remove(log);
  std::filesystem::create_directory(log);

  session_->btnRunClick();
  const tessaly::testing::PerSystem<std::string> reason{"I/O error 21: Is a directory",
                                                        "File access denied"};
  ASSERT_EQ(view_.lines.size(), 10u);
  EXPECT_EQ(view_.lines[8], kVerdictOk);
  EXPECT_THAT(view_.lines[9], ::testing::StartsWith("WARNING : This report could not be saved in " +
                                                    Quoted(ViewerText() + "TessalyDebug.log") +
                                                    ": " + reason.Here() + ". "));
  EXPECT_THAT(view_.lines[9],
              ::testing::AnyOf(::testing::EndsWith("It was filed in the system's event log under "
                                                   "\"tessaly-debugger\"."),
                               ::testing::EndsWith("It is kept nowhere else: copy it from here.")));
  EXPECT_EQ(session_->ReportNotSaved(), reason.Here());

  std::filesystem::remove(log);
  session_->btnRunClick();
  EXPECT_EQ(view_.lines.back(), kVerdictOk);
  EXPECT_EQ(session_->ReportNotSaved(), std::nullopt);
}

TEST_F(SessionTest, FailedIniCheckStillShowsTheSavePathButBlocks) {
  dir_.MakeDir("viewer/Tessaly.ini");
  const auto& session = Start();

  const std::string ini = ViewerText() + "Tessaly.ini";
  ASSERT_EQ(view_.lines.size(), 9u);
  EXPECT_EQ(view_.lines[5], "Checking access to INI file " + Quoted(ini));
  EXPECT_EQ(view_.lines[6], "ERROR : Unable to write to " + ini);
  EXPECT_EQ(view_.lines[7], "");
  EXPECT_EQ(view_.lines[8], kReady);
  EXPECT_EQ(view_.label, kRoot);
  EXPECT_TRUE(session.Blocked());
  EXPECT_FALSE(view_.runEnabled || view_.pathEnabled);
}

TEST_F(SessionTest, RunReportsTheExampleFolderAndRewritesTheLog) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  AddCharacter("_bob", SaveFile("Bob"));
  dir_.MakeDir("saves/main/_Cid");
  dir_.MakeDir("saves/main/Backup");
  dir_.WriteFile("saves/main/notes.txt", "x");
  dir_.WriteFile("saves/main/_x", "x");
  dir_.WriteFile("saves/main/.hidden", "x");
  Start();
  view_.events.clear();
  session_->btnRunClick();

  const std::vector<std::string> report = {
      "Looking for character directories in " + Quoted(MainText()),
      "    Backup : ***IGNORED*** : not a valid Grim Dawn character directory! ATTR = 0x10",
      "    notes.txt : ***IGNORED*** : not a valid Grim Dawn character directory! ATTR = 0x20",
      "    _Ann OK",
      "    _bob OK",
      "    _Cid : ***IGNORED*** : the player.gdc file is missing! ATTR = 0x10",
      "    _x : ***IGNORED*** : not a valid Grim Dawn character directory! ATTR = 0x20",
      "2 Valid Grim Dawn character directories found",
      "4 Entries ignored",
      "Checking header read of the character player.gdc files",
      "    _Ann : Ann - Blademaster",
      "    _bob : Bob - Blademaster",
      "",
      "2/2 Characters have been validated as genuine Grim Dawn characters",
      kVerdictOk};
  EXPECT_THAT(view_.lines, ElementsAreArray(report));
  // The panel is off and the pane empty when the screen catches up; the panel is on at the end.
  EXPECT_THAT(view_.events, ElementsAre("panel off", "clear", "paint panel off empty", "panel on"));

  std::string whole;
  for (const auto& line : report) whole += line + "\r\n";
  ExpectLogEntries(Viewer() / "TessalyDebug.log", {whole});

  const auto& run = *session_->LastRun();
  EXPECT_EQ(run.examinedCount, 2);
  EXPECT_EQ(run.problemCount, 0);
}

TEST_F(SessionTest, MismatchesAndLoadFailuresAreProblemsAndTheRunGoesOn) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Anne"));
  AddCharacter("_Bad", "not a save file at all");
  AddCharacter("_Empty", "");
  AddCharacter("_Zed", SaveFile("Zed"));
  Start();
  session_->btnRunClick();

  EXPECT_THAT(
      std::vector<std::string>(view_.lines.begin() + 8, view_.lines.end()),
      ElementsAre("    _Ann : Anne - Blademaster : WARNING Name does not match standard "
                  "directory naming",
                  "    _Bad : ERROR - Invalid player.gdc file",
                  "    _Empty : ERROR - Read beyond end of file", "    _Zed : Zed - Blademaster",
                  "", "1/4 Characters have been validated as genuine Grim Dawn characters",
                  kVerdictIssues));
  EXPECT_TRUE(view_.panelEnabled);
}

// Save files under the folder that some process holds open.
int OpenSaveFiles(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().filename() == "player.gdc" && platform::FileInUse(entry.path())) ++count;
  }
  return count;
}

// Notes the lines that were shown while a save file was still open.
class OpenSaveWatchingView : public RecordingView {
 public:
  explicit OpenSaveWatchingView(std::filesystem::path saves) : saves_(std::move(saves)) {}
  void AppendLine(const std::string& line) override {
    RecordingView::AppendLine(line);
    if (OpenSaveFiles(saves_) != 0) shownWithSaveOpen.push_back(line);
  }
  std::vector<std::string> shownWithSaveOpen;

 private:
  std::filesystem::path saves_;
};

TEST_F(SessionTest, CharacterIsReleasedBeforeItsLineIsShown) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  AddCharacter("_Bob", SaveFile("Robert"));
  OpenSaveWatchingView view(dir_ / "saves");
  DebugSession session(view, SessionEnvironment{Viewer(), "/opt/tessaly/tessaly-debugger"});
  session.FormShow();
  session.btnRunClick();
  ASSERT_EQ(view.lines.back(), kVerdictIssues);
  EXPECT_THAT(view.shownWithSaveOpen, ::testing::IsEmpty());
}

TEST_F(SessionTest, EveryCandidateFailingGivesZeroNeverNegative) {
  PointIniAtSaves();
  AddCharacter("_A", "");
  AddCharacter("_B", "xx");
  Start();
  session_->btnRunClick();
  const auto n = view_.lines.size();
  EXPECT_EQ(view_.lines[n - 2],
            "0/2 Characters have been validated as genuine Grim Dawn characters");
  EXPECT_EQ(view_.lines[n - 1], kVerdictIssues);
}

TEST_F(SessionTest, MissingMainFolderGivesTheNoValidLines) {
  PointIniAtSaves();
  Start();
  session_->btnRunClick();
  const std::vector<std::string> report = {
      "Looking for character directories in " + Quoted(MainText()),
      "There are NO valid Grim Dawn character directories in " + Quoted(MainText()),
      "Please check your \"Character Save Path\" setting and try again"};
  EXPECT_THAT(view_.lines, ElementsAreArray(report));
  std::string whole;
  for (const auto& line : report) whole += line + "\r\n";
  ExpectLogEntries(Viewer() / "TessalyDebug.log", {whole});
}

TEST_F(SessionTest, ReadOnlyEntriesShowTheReadOnlyBit) {
  PointIniAtSaves();
  const auto file = dir_.WriteFile("saves/main/readme.txt", "x");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  Start();
  session_->btnRunClick();
  EXPECT_EQ(
      view_.lines[1],
      "    readme.txt : ***IGNORED*** : not a valid Grim Dawn character directory! ATTR = 0x21");
}

TEST_F(SessionTest, SaveFileThatIsADirectoryCountsAsMissing) {
  PointIniAtSaves();
  dir_.MakeDir("saves/main/_Dir/player.gdc");
  Start();
  session_->btnRunClick();
  EXPECT_EQ(view_.lines[1],
            "    _Dir : ***IGNORED*** : the player.gdc file is missing! ATTR = 0x10");
}

// Text from a save file cannot add lines of its own to the report or the log: a name or class
// tag holding line breaks shows them escaped, and the verdict stays the real one.
TEST_F(SessionTest, LineBreaksFromASaveFileCannotFakeReportLines) {
  const std::string forgedLines =
      "\r\n\r\n1/1 Characters have been validated as genuine Grim Dawn characters\r\n" + kVerdictOk;
  CharacterSpec forgedName;
  forgedName.name = "Eve" + forgedLines;
  CharacterSpec forgedTag;
  forgedTag.name = "Tag";
  forgedTag.tag = "tagSkillClassName01\r\n";  // the class digits hold a line break
  PointIniAtSaves();
  AddCharacter("_Eve", MakeCharacterFile(forgedName));
  AddCharacter("_Tag", MakeCharacterFile(forgedTag));
  Start();
  session_->btnRunClick();

  for (const auto& line : view_.lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  const auto n = view_.lines.size();
  ASSERT_GE(n, 5u);
  EXPECT_EQ(view_.lines[n - 5],
            "    _Eve : Eve\\r\\n\\r\\n1/1 Characters have been validated as genuine Grim Dawn "
            "characters\\r\\n" +
                kVerdictOk +
                " - Blademaster : WARNING Name does not match standard directory naming");
  EXPECT_EQ(view_.lines[n - 4], "    _Tag : ERROR - ''\\r\\n'' is not a valid integer value");
  EXPECT_EQ(view_.lines[n - 2],
            "0/2 Characters have been validated as genuine Grim Dawn characters");
  EXPECT_EQ(view_.lines[n - 1], kVerdictIssues);
  // The log holds the same escaped report: its only unescaped verdict is the real one.
  ExpectLogEntries(Viewer() / "TessalyDebug.log", {view_.WholeText()});
  EXPECT_EQ(ReadFileBytes(Viewer() / "TessalyDebug.log").find("\r\n" + kVerdictOk),
            std::string::npos);
}

TEST_F(SessionTest, SpecialCharactersInTheSavePathAreTakenLiterally) {
  // "\" is a delimiter on Windows, not a name character.
  const std::string odd =
      tessaly::testing::PerSystem<std::string>{"saves %d %s \\n", "saves %d %s %n"}.Here();
  WriteIni("[PATHS]\nGD Save Path=" + (dir_ / odd).string() + "\n");
  dir_.WriteFile(odd + "/main/_Ann/player.gdc", SaveFile("Ann"));
  Start();
  session_->btnRunClick();
  // The backslash typed on POSIX is shown escaped, so it never reads as a line end.
  const std::string shown =
      tessaly::testing::PerSystem<std::string>{"saves %d %s \\\\n", "saves %d %s %n"}.Here();
  EXPECT_EQ(view_.lines[0], "Looking for character directories in " +
                                Quoted((dir_ / shown).string() + Native("/main/")));
  EXPECT_EQ(view_.lines.back(), kVerdictOk);
}

TEST_F(SessionTest, ChoosingASaveFolderLastsForTheProcessOnly) {
  PointIniAtSaves();
  Start();
  const std::string iniBefore = ReadFileBytes(Viewer() / "Tessaly.ini");
  view_.folderChoices = {std::string(Native("/mnt/other")), std::nullopt, kRoot};

  session_->btnPathClick();
  EXPECT_EQ(view_.pickTitle, "Select the GRIM DAWN Save Directory");
  EXPECT_EQ(view_.pickStart, SaveText());
  EXPECT_EQ(view_.label, Native("/mnt/other/"));
  EXPECT_EQ(session_->MainPath(), Native("/mnt/other/main/"));

  session_->btnPathClick();  // cancelled: the previous choice stays
  EXPECT_EQ(view_.pickStart, Native("/mnt/other/"));
  EXPECT_EQ(view_.label, Native("/mnt/other/"));

  session_->btnPathClick();  // the root already ends in a delimiter
  EXPECT_EQ(view_.label, kRoot);
  EXPECT_EQ(session_->MainPath(), kRoot + Native("main/"));

  EXPECT_EQ(ReadFileBytes(Viewer() / "Tessaly.ini"), iniBefore);
  RecordingView second;
  DebugSession next(second, SessionEnvironment{Viewer(), "/opt/tessaly/tessaly-debugger"});
  next.FormShow();
  EXPECT_EQ(second.label, SaveText());
}

// The player picked main/ or a character folder inside it, where a run finds nothing: the pane
// names the folder meant, as the command-line program does.
TEST_F(SessionTest, SaveFolderPickedOneLevelTooDeepNamesTheFolderMeant) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  Start();
  const std::string saves = (dir_ / "saves").string();
  const std::string explain =
      ", not a save folder (the save folder is the one that holds main/); the save folder is "
      "probably " +
      saves;
  const std::pair<std::string, std::string> cases[] = {
      {Native(saves + "/main"),
       "WARNING : " + Native(saves + "/main") + " looks like the main folder" + explain},
      {Native(saves + "/main/_Ann"),
       "WARNING : " + Native(saves + "/main/_Ann") + " looks like a character folder" + explain},
      {saves, ""},  // the right folder: nothing to say
  };
  for (const auto& [picked, said] : cases) {
    const auto before = view_.lines;
    view_.folderChoices = {picked};
    session_->btnPathClick();
    auto expected = before;
    if (!said.empty()) expected.push_back(said);
    EXPECT_EQ(view_.lines, expected) << picked;
  }
}

TEST_F(SessionTest, EachRunClearsThePaneAndStartsItsCountsAfresh) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  Start();
  session_->btnRunClick();
  session_->btnRunClick();
  EXPECT_EQ(view_.lines.front(), "Looking for character directories in " + Quoted(MainText()));
  EXPECT_EQ(view_.lines[view_.lines.size() - 2],
            "1/1 Characters have been validated as genuine Grim Dawn characters");
}

// After the verdict: another save folder the game wrote later, and the game running. The lines go
// into the log with the rest of the report.
TEST_F(SessionTest, LinesAfterTheVerdictNameANewerSaveFolderAndTheRunningGame) {
  using std::chrono::hours;
  const auto write = [&](const std::string& file, hours ago) {
    std::filesystem::last_write_time(dir_ / file,
                                     std::filesystem::file_time_type::clock::now() - ago);
  };
  const std::string other = "docs/My Games/Grim Dawn/save";
  const std::string otherText = (dir_ / other).make_preferred().string();
  const platform::ProcessEntry game{4242, 1, "wine64-preloader", "Grim Dawn.exe"};
  const std::string gameLine =
      "NOTE : Grim Dawn is running (process 4242); it may be writing the save files while they "
      "are checked: run the test again after leaving the game.";
  const struct {
    const char* name;
    bool inUseHoldsCharacter;
    hours inUseAgo, otherAgo;
    bool gameRuns;
    bool advised;
  } cases[] = {
      {"the other folder written later", true, hours(5), hours(1), false, true},
      {"the folder in use written later", true, hours(1), hours(5), false, false},
      {"no character in the folder in use", false, hours(1), hours(5), false, true},
      {"the game running", true, hours(1), hours(5), true, false},
      {"both", true, hours(5), hours(1), true, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_ / "saves");
    std::filesystem::remove_all(dir_ / "docs");
    dir_.MakeDir("saves/main");
    if (c.inUseHoldsCharacter) {
      AddCharacter("_Ann", SaveFile("Ann"));
      write("saves/main/_Ann/player.gdc", c.inUseAgo);
    }
    dir_.WriteFile(other + "/main/_Zed/player.gdc", "x");
    write(other + "/main/_Zed/player.gdc", c.otherAgo);
    places_.documents = {dir_ / "docs"};
    processes_.clear();
    if (c.gameRuns) processes_ = {{1, 0, "init", "init"}, game};
    PointIniAtSaves();
    Start();
    session_->btnRunClick();

    const std::vector<std::string>& lines = view_.lines;
    const std::string verdict =
        c.inUseHoldsCharacter ? kVerdictOk
                              : "Please check your \"Character Save Path\" setting and try again";
    const auto at = std::find(lines.begin(), lines.end(), verdict);
    ASSERT_NE(at, lines.end()) << c.name;
    std::vector<std::string> after(at + 1, lines.end());
    std::vector<std::string> expected;
    if (c.advised || c.gameRuns) expected.push_back("");
    if (c.advised) expected.push_back("advice");
    if (c.gameRuns) expected.push_back(gameLine);
    ASSERT_EQ(after.size(), expected.size()) << c.name;
    for (size_t i = 0; i < after.size(); ++i) {
      if (expected[i] != "advice") {
        EXPECT_EQ(after[i], expected[i]) << c.name;
        continue;
      }
      EXPECT_TRUE(
          after[i].starts_with("NOTE : The game last saved in " + otherText + " (Documents, "))
          << c.name << ": " << after[i];
    }
    EXPECT_NE(ReadFileBytes(Viewer() / "TessalyDebug.log").find(lines.back()), std::string::npos)
        << c.name;
    ASSERT_EQ(session_->SaveFolders().size(), 1u) << c.name;
    EXPECT_FALSE(session_->SaveFolders()[0].inUse) << c.name;
    session_->FormClose();
  }
}

// The folder in use is marked among those found, however its path is spelt.
TEST_F(SessionTest, FolderInUseIsMarkedAmongThoseFound) {
  AddCharacter("_Ann", SaveFile("Ann"));
  dir_.MakeDir("docs/My Games/Grim Dawn/save/main");
  places_.documents = {dir_ / "docs"};
  places_.winePrefixes = {dir_ / "prefix"};
  dir_.MakeDir("prefix/drive_c/users/p/Documents/My Games/Grim Dawn");
  std::filesystem::rename(dir_ / "saves",
                          dir_ / "prefix/drive_c/users/p/Documents/My Games/Grim Dawn/save");
  WriteIni(
      "[PATHS]\r\nGD Save Path=" +
      (dir_ / "prefix/drive_c/users/p/Documents/My Games/../My Games/Grim Dawn/save").string() +
      "\r\n");
  Start();
  session_->btnRunClick();
  ASSERT_EQ(session_->SaveFolders().size(), 2u);
  EXPECT_EQ(KindText(session_->SaveFolders()[0]), "Wine");
  EXPECT_TRUE(session_->SaveFolders()[0].inUse);
  EXPECT_FALSE(session_->SaveFolders()[1].inUse);
  EXPECT_EQ(view_.lines.back(), kVerdictOk);
}

}  // namespace
}  // namespace tessaly::app
