// The run's Windows-only outcomes for a save file: kept only online by OneDrive, or held open by
// the game.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/app/session_fixture.h"
#include "tests/support/system.h"

namespace tessaly::app {
namespace {

// Returns the first line that begins with `start`, or an empty string when there is none, so a
// missing report line fails the comparison that follows instead of being read out of range.
std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& line : lines)
    if (line.starts_with(start)) return line;
  return "";
}

TEST_F(SessionTest, OnlineOnlySaveIsReportedWithoutBeingOpened) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  const auto save = dir_ / "saves/main/_Ann/player.gdc";
  ASSERT_TRUE(SetFileAttributesW(save.c_str(), FILE_ATTRIBUTE_OFFLINE));
  if (!(GetFileAttributesW(save.c_str()) & FILE_ATTRIBUTE_OFFLINE))
    GTEST_SKIP() << "Wine keeps no FILE_ATTRIBUTE_OFFLINE (SetFileAttributesW succeeds, the "
                    "attribute reads back clear); the rule itself is checked by SaveFolderRules";
  Start();
  session_->btnRunClick();
  EXPECT_EQ(LineOf(view_.lines, "    _Ann : "),
            "    _Ann : ERROR - The save file is kept only online (OneDrive Files On-Demand) and "
            "was not opened: choose \"Always keep on this device\" for it and run the test again");
  // FILE_ATTRIBUTE_NORMAL set alone replaces the whole attribute set, so it also clears the
  // offline mark.
  SetFileAttributesW(save.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SessionTest, SaveTheRunningGameHoldsOpenSaysSo) {
  PointIniAtSaves();
  AddCharacter("_Ann", SaveFile("Ann"));
  const auto save = dir_ / "saves/main/_Ann/player.gdc";
  // A share mode of 0 refuses every further open of the file, even from this same process, until
  // the handle is closed. The run's own attempt then fails with error 32, a sharing violation.
  const HANDLE held = CreateFileW(save.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const struct {
    bool gameRuns;
    // Only the beginning of the expected line, cut right after the error number: the system's own
    // words behind it are not compared.
    std::string start;
  } cases[] = {
      {true, "    _Ann : ERROR - Grim Dawn is running and holds the save file open (I/O error 32"},
      {false, "    _Ann : ERROR - I/O error 32"},
  };
  // The file stays held through both rounds and only `processes_` differs, so the listed process
  // alone decides whether the line blames the game.
  for (const auto& c : cases) {
    processes_.clear();
    if (c.gameRuns) processes_ = {{77, 1, "Grim Dawn.exe", "Grim Dawn.exe"}};
    Start();
    session_->btnRunClick();
    EXPECT_TRUE(LineOf(view_.lines, "    _Ann : ").starts_with(c.start))
        << LineOf(view_.lines, "    _Ann : ");
    session_->FormClose();
  }
  // Closed only after the second round, which needs the violation too.
  CloseHandle(held);
}

}  // namespace
}  // namespace tessaly::app
