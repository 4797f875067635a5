// Pipes in the save folder: POSIX file systems hold FIFOs as names in a folder; Windows keeps its
// named pipes apart from folders.
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
}  // namespace tessaly::app
