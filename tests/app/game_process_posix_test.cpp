#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/session/game_process.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

// Wine and Proton run the game as their loader, with the Windows program's path as the first
// argument: the game is known by that name.
TEST(GameProcessPosix, TheGameRunByWineIsFoundByItsCommandLine) {
  tessaly::testing::TempDir dir;
  const auto loader = dir / "wine64-preloader";
  std::filesystem::copy_file(TESSALY_PROCESS_HELPER, loader);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char* const argv[] = {const_cast<char*>("C:\\Games\\Grim Dawn\\x64\\Grim Dawn.exe"),
                          const_cast<char*>("1"), const_cast<char*>("30"), nullptr};
    execv(loader.c_str(), argv);
    _exit(127);
  }
  std::optional<platform::ProcessEntry> game;
  for (int i = 0; i < 500 && !(game && game->pid == static_cast<uint32_t>(pid)); ++i) {
    game =
        FindGameProcess(platform::TakeProcessSnapshot(platform::SnapshotDetail::kNamesAndCommands));
    if (!game || game->pid != static_cast<uint32_t>(pid))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->pid, static_cast<uint32_t>(pid));
  EXPECT_EQ(game->exeName, "wine64-preloader");
  EXPECT_EQ(game->commandName, "Grim Dawn.exe");
}

}  // namespace
}  // namespace tessaly::app
