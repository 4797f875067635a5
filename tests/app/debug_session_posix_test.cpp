// Session cases that only make sense on POSIX systems: pipes in the save folder (POSIX file
// systems hold FIFOs as names in a folder; Windows keeps its named pipes apart from folders),
// symbolic links in the viewer folder (Windows grants them to administrators only, and Wine 8's
// CreateSymbolicLinkW reports success but makes nothing),
// Windows save paths read by a viewer that Wine runs (on Windows they are the system's own), and
// folder names that differ only in the case of letters beyond A-Z (Windows folds those in file
// names, so such folders cannot stand side by side there).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include <algorithm>
#include <iterator>
#include <set>

#include "tests/app/session_fixture.h"

namespace tessaly::app {
namespace {

// A pipe where a save file belongs is a character directory whose save file is refused unread;
// it is not "missing". Should the loader regress into reading it, the alarm ends the program.
TEST_F(SessionTest, SaveFileThatIsAPipeIsReportedAsAnError) {
  PointIniAtSaves();
  dir_.MakeDir("saves/main/_Pipe");
  ASSERT_EQ(mkfifo((dir_ / "saves/main/_Pipe/player.gdc").c_str(), 0666), 0);
  Start();
  alarm(60);
  session_->btnRunClick();
  alarm(0);
  EXPECT_THAT(
      view_.lines,
      ElementsAre("Looking for character directories in " + Quoted(MainText()), "    _Pipe OK",
                  "1 Valid Grim Dawn character directories found", "0 Entries ignored",
                  "Checking header read of the character player.gdc files",
                  "    _Pipe : ERROR - The specified file is not a regular file", "",
                  "0/1 Characters have been validated as genuine Grim Dawn characters",
                  kVerdictIssues));
}

// A full disk, as a normal user can have one: a file size limit in a child, which fails writes
// past it with EFBIG as ENOSPC fails them. The first run's report fits, the second one's does
// not: the log keeps the first report whole, the warning says so, and nothing is left beside it.
TEST_F(SessionTest, ReportCutOffByAFullDiskKeepsThePreviousReport) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  Start();
  session_->btnRunClick();
  const auto log = Viewer() / "TessalyDebug.log";
  const std::string previous = ReadFileBytes(log);
  std::set<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::directory_iterator(Viewer())) before.insert(entry);
  for (int i = 0; i < 20; ++i) AddCharacter("_Ann" + std::to_string(i), SaveFile("Ann"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t room = previous.size() + 100;
    const rlimit limit{room, room};
    setrlimit(RLIMIT_FSIZE, &limit);
    session_->btnRunClick();
    const std::string expected = "WARNING : This report could not be saved in " +
                                 Quoted(ViewerText() + "TessalyDebug.log") +
                                 ": I/O error 27: File too large. The log file keeps what it "
                                 "held before this run. ";
    const bool said = view_.lines.back().rfind(expected, 0) == 0 &&
                      session_->ReportNotSaved() == "I/O error 27: File too large";
    if (!said) std::cerr << "last line: " << view_.lines.back() << '\n';
    _exit(said ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(log), previous);
  std::set<std::filesystem::path> after;
  for (const auto& entry : std::filesystem::directory_iterator(Viewer())) after.insert(entry);
  EXPECT_EQ(after, before);
}

// The disk fills up between the log check and the Notes check (the file size limit is set when
// the Notes check starts): the check fails and its scratch file does not stay behind, empty.
TEST_F(SessionTest, NotesCheckOnAFullDiskLeavesNoScratchFile) {
  struct FullDiskAtNotesCheck : testing::RecordingView {
    void AppendLine(const std::string& line) override {
      RecordingView::AppendLine(line);
      if (line.rfind("Create,Write and Delete ", 0) == 0) {
        const rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
    }
  };
  const auto scratch = Viewer() / "Notes" / "TestNote.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    FullDiskAtNotesCheck view;
    DebugSession session(view, SessionEnvironment{Viewer(), "/opt/tessaly/tessaly-debugger"});
    session.FormShow();
    const bool failed = std::find(view.lines.begin(), view.lines.end(),
                                  "ERROR : I/O error 27: File too large") != view.lines.end();
    const bool left = std::filesystem::exists(std::filesystem::symlink_status(scratch));
    if (!failed) std::cerr << "the Notes check did not fail as the disk would\n";
    if (left) std::cerr << "the scratch file stayed behind\n";
    _exit(failed && !left ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A symbolic link in the viewer folder leading to another account's file or folder: the check
// that would write there fails with a line naming the link, and what it leads to stays as it
// was. Run as root, each write used to land in the other account's file.
struct LinkCase {
  const char* link;    // in the viewer folder
  const char* target;  // in the other account's folder
  const char* check;   // the first line of the check that refuses it
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.link;
}

class LinkInViewerFolderTest : public SessionTest,
                               public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkInViewerFolderTest, IsRefusedAndWhatItLeadsToStaysAsItWas) {
  const LinkCase& c = GetParam();
  const std::string secret = "[OTHER]\r\nsecret line\r\n";
  dir_.WriteFile("other/secret.txt", secret);
  dir_.WriteFile("other/TestNote.txt", secret);
  const auto link = Viewer() / c.link;
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(dir_ / "other" / c.target, link);

  Start();
  const std::string linkText = ViewerText() + c.link;
  const auto check = std::find_if(view_.lines.begin(), view_.lines.end(),
                                  [&](const auto& line) { return line.rfind(c.check, 0) == 0; });
  ASSERT_NE(check, view_.lines.end()) << ::testing::PrintToString(view_.lines);
  EXPECT_THAT(std::vector<std::string>(check, view_.lines.end()),
              ::testing::Contains("ERROR : Symbolic link not written through : " + linkText));
  EXPECT_FALSE(view_.runEnabled);
  EXPECT_FALSE(view_.pathEnabled);
  EXPECT_EQ(ReadFileBytes(dir_ / "other/secret.txt"), secret);
  EXPECT_EQ(ReadFileBytes(dir_ / "other/TestNote.txt"), secret);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "other"), {}), 2);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(
    TheToolsOwnFiles, LinkInViewerFolderTest,
    ::testing::Values(LinkCase{"TessalyDebug.log", "secret.txt", "Unable to write to log file"},
                      LinkCase{"Notes/TestNote.txt", "TestNote.txt", "Create,Write and Delete"},
                      LinkCase{"Notes", "", "Create,Write and Delete"},
                      LinkCase{"Tessaly.ini", "secret.txt", "Checking access to INI file"}));

// The viewer run by Wine keeps a Windows save path; the session maps it through the prefix that
// holds the viewer folder, matching folder names without regard to case.
TEST(SessionUnderWine, WindowsSavePathIsMappedThroughThePrefix) {
  TempDir dir;
  dir.MakeDir("pfx/drive_c/Games/Tessaly");
  dir.WriteFile(
      "pfx/drive_c/users/steamuser/Documents/my games/Grim Dawn/save/main/_Ann/player.gdc",
      SaveFile("Ann"));
  const std::string windowsPath = "C:\\users\\steamuser\\Documents\\My Games\\Grim Dawn\\save";
  dir.WriteFile("pfx/drive_c/Games/Tessaly/Tessaly.ini",
                "[PATHS]\r\nGD Save Path=" + windowsPath + "\r\n");
  const std::string mapped = std::filesystem::canonical(dir / "pfx/drive_c").string() +
                             "/users/steamuser/Documents/my games/Grim Dawn/save";

  RecordingView view;
  DebugSession session(view, SessionEnvironment{dir / "pfx/drive_c/Games/Tessaly", "/opt/t/t"});
  session.FormShow();
  ASSERT_EQ(view.lines.size(), 10u);
  // The Windows path as the label would show it, its backslashes single.
  EXPECT_EQ(view.lines[7], "Save path " + Quoted(windowsPath) +
                               " is a Windows path; in the Wine prefix " +
                               Quoted((dir / "pfx").string()) + " it is " + Quoted(mapped));
  EXPECT_EQ(view.label, mapped + "/");
  EXPECT_FALSE(session.Blocked());

  session.btnRunClick();
  EXPECT_EQ(view.lines.front(),
            "Looking for character directories in " + Quoted(mapped + "/main/"));
  EXPECT_EQ(view.lines.back(), kVerdictOk);
}

TEST_F(SessionTest, WindowsSavePathOutsideAWinePrefixIsReportedAsUnusable) {
  const struct {
    std::string path, shown, label, mainShown;
  } cases[] = {
      {"C:\\Games\\save", "C:\\Games\\save", "C:\\Games\\save\\", "C:\\Games\\save\\main\\"},
      {"d:/saves", "d:/saves", "d:/saves/", "d:/saves/main/"},
      // A control character, which no Windows name holds, has every backslash escaped around
      // it, so that its escape cannot pass for a delimiter and a name.
      {"C:\\Games\\a\tb", "C:\\\\Games\\\\a\\tb", "C:\\Games\\a\tb\\",
       "C:\\\\Games\\\\a\\tb\\\\main\\\\"},
  };
  for (const auto& [path, shown, label, mainShown] : cases) {
    WriteIni("[PATHS]\r\nGD Save Path=" + path + "\r\n");
    view_ = RecordingView();
    Start();
    auto expected = StartupLinesOk();
    expected.insert(
        expected.end() - 2,
        {"WARNING : Save path " + Quoted(shown) +
             " in Tessaly.ini is a Windows path and cannot be used here:",
         "    the viewer folder is not inside a Wine prefix.",
         "    Choose the save folder with " + Quoted("Character Save Path") + " (or --save-dir)."});
    EXPECT_THAT(view_.lines, ElementsAreArray(expected));
    // Shown as it is, in its own style, never quietly taken for another folder.
    EXPECT_EQ(view_.label, label);
    EXPECT_EQ(session_->MainPath(), label + "main" + label.back());
    EXPECT_FALSE(session_->Blocked());
    session_->btnRunClick();
    EXPECT_THAT(
        view_.lines,
        ElementsAre(
            "Looking for character directories in " + Quoted(mainShown),
            "There are NO valid Grim Dawn character directories in " + Quoted(mainShown),
            "Please check your " + Quoted("Character Save Path") + " setting and try again"));
  }
}

// With the INI check failed the buttons are disabled: the warning gives no advice to use them.
TEST_F(SessionTest, UnusableWindowsSavePathAdvisesNoDisabledButton) {
  WriteIni("[PATHS]\r\nGD Save Path=C:\\Games\\save\r\n");
  std::filesystem::permissions(Viewer() / "Tessaly.ini", std::filesystem::perms::owner_read);
  Start();
  ASSERT_TRUE(session_->Blocked());
  EXPECT_THAT(view_.lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("Choose"))));
  EXPECT_THAT(view_.lines,
              ::testing::Contains("    the viewer folder is not inside a Wine prefix."));
}

// A save folder named on the command line replaces the INI's path at once: nothing is said about
// it.
TEST_F(SessionTest, WindowsSavePathIsNotExaminedWhenASaveFolderIsGiven) {
  WriteIni("[PATHS]\r\nGD Save Path=C:\\Games\\save\r\n");
  session_ = std::make_unique<DebugSession>(
      view_, SessionEnvironment{Viewer(), "/opt/tessaly/tessaly-debugger", true});
  session_->FormShow();
  EXPECT_THAT(view_.lines, ElementsAreArray(StartupLinesOk()));
}

TEST(SessionUnderWine, DriveThePrefixDoesNotKnowIsReportedAsUnusable) {
  TempDir dir;
  dir.MakeDir("pfx/drive_c/Tessaly");
  dir.MakeDir("pfx/dosdevices");
  dir.WriteFile("pfx/drive_c/Tessaly/Tessaly.ini", "[PATHS]\r\nGD Save Path=E:\\save\r\n");
  RecordingView view;
  DebugSession session(view, SessionEnvironment{dir / "pfx/drive_c/Tessaly", "/opt/t/t"});
  session.FormShow();
  ASSERT_EQ(view.lines.size(), 12u);
  EXPECT_THAT(
      std::vector(view.lines.begin() + 7, view.lines.end() - 2),
      ElementsAre("WARNING : Save path \"E:\\save\" in Tessaly.ini is a Windows path "
                  "and cannot be used here:",
                  "    drive E: is not set up in the Wine prefix " + (dir / "pfx").string() + ".",
                  "    Choose the save folder with " + Quoted("Character Save Path") +
                      " (or --save-dir)."));
  EXPECT_EQ(view.label, "E:\\save\\");
}

// Directory and header name are compared with only A to Z folded: other letters must match in
// case, as the names are written.
TEST_F(SessionTest, NameMatchingFoldsOnlyTheLettersAToZ) {
  PointIniAtSaves();
  AddCharacter("_\xC3\x89MILE", SaveFile("\xC3\x89mile"));  // _ÉMILE holds Émile
  AddCharacter("_\xC3\xA9mile", SaveFile("\xC3\x89mile"));  // _émile holds Émile
  AddCharacter("_zo\xC3\xAB", SaveFile("ZO\xC3\x8B"));      // _zoë holds ZOË
  AddCharacter("_zO\xC3\xAB", SaveFile("Zo\xC3\xAB"));      // _zOë holds Zoë
  Start();
  session_->btnRunClick();

  const std::string warning = " : WARNING Name does not match standard directory naming";
  EXPECT_THAT(
      std::vector<std::string>(view_.lines.begin() + 8, view_.lines.end() - 3),
      ::testing::UnorderedElementsAre("    _\xC3\x89MILE : \xC3\x89mile - Blademaster",
                                      "    _\xC3\xA9mile : \xC3\x89mile - Blademaster" + warning,
                                      "    _zo\xC3\xAB : ZO\xC3\x8B - Blademaster" + warning,
                                      "    _zO\xC3\xAB : Zo\xC3\xAB - Blademaster"));
  EXPECT_EQ(view_.lines[view_.lines.size() - 2],
            "2/4 Characters have been validated as genuine Grim Dawn characters");
}

}  // namespace
}  // namespace tessaly::app
