/*
 * Checks how the game is picked out of a process snapshot and what the user is told while it runs.
 * One test starts a real child process under the game's file name and polls live snapshots until
 * it shows up; the others pass hand-made entries and error texts, so they need no running program.
 */
#include "app/session/game_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

using tessaly::testing::PerSystem;

// Waits up to five seconds for the snapshot to show the process under its name: a child that has
// not yet loaded its program still goes by its parent's.
std::optional<platform::ProcessEntry> GameOnceListed(uint32_t pid) {
  for (int i = 0; i < 500; ++i) {
    const auto game =
        FindGameProcess(platform::TakeProcessSnapshot(platform::SnapshotDetail::kNamesAndCommands));
    // The pid must match as well, because a real game running on the same machine would be found
    // by name too.
    if (game && game->pid == pid) return game;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

TEST(GameProcess, AProgramNamedLikeTheGameIsFoundWhileItRuns) {
  tessaly::testing::TempDir dir;
  const auto program = dir / "Grim Dawn.exe";
  std::filesystem::copy_file(TESSALY_PROCESS_HELPER, program);
  // Kept outside the block so that the pid can still be compared once the child object is gone.
  std::optional<uint32_t> pid;
  {
    tessaly::testing::ChildProcess game(program, {"1", "30"});
    pid = game.Pid();
    const auto found = GameOnceListed(game.Pid());
    ASSERT_TRUE(found);
    EXPECT_EQ(GameRunningNote(*found),
              "NOTE : Grim Dawn is running (process " + std::to_string(game.Pid()) +
                  "); it may be writing the save files while they are checked: run the test "
                  "again after leaving the game.");
  }
  // Taken after the block has destroyed the child object. Only this child's pid counts: finding
  // another process of that name does not fail the test.
  const auto after =
      FindGameProcess(platform::TakeProcessSnapshot(platform::SnapshotDetail::kNamesAndCommands));
  EXPECT_FALSE(after && after->pid == *pid);
}

TEST(GameProcess, NamesMatchWithoutRegardToCaseByProgramOrCommand) {
  // The whole name has to match: an added ".bak", a missing space or a longer "Launcher" name is
  // refused, while either the program's or the command's name is enough, as process 3 shows. Each
  // entry is searched behind an unrelated "init", so the search must go past the first one.
  const struct {
    platform::ProcessEntry process;
    bool isGame;
  } cases[] = {
      {{1, 0, "Grim Dawn.exe", ""}, true},
      {{2, 0, "grim dawn.EXE", ""}, true},
      {{3, 0, "wine64-preloader", "Grim Dawn.exe"}, true},
      {{4, 0, "Grim Dawn.exe.bak", "Grim Dawn"}, false},
      {{5, 0, "GrimDawn.exe", "Grim Dawn Launcher.exe"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindGameProcess({{9, 0, "init", "init"}, c.process}).has_value(), c.isGame)
        << c.process.pid;
}

// A sharing violation is the game holding the save open; other errors keep their words.
TEST(GameProcess, SharingViolationWhileTheGameRunsSaysTheGameHoldsTheFile) {
  const std::string violation = "I/O error 32: Sharing violation";
  // The first text is the error unchanged, the second blames the game; `Here()` picks the one
  // expected on the system running the test.
  const auto held = PerSystem<std::string>{
      violation,
      "Grim Dawn is running and holds the save file open (I/O error 32: Sharing violation)"};
  EXPECT_EQ(LoadErrorWhileGameRuns(violation, 32), held.Here());
  EXPECT_EQ(LoadErrorWhileGameRuns("File access denied", 5), "File access denied");
}

}  // namespace
}  // namespace tessaly::app
