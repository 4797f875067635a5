// Started by the process tests: `process_tree_helper LEVELS SECONDS` starts a copy of itself with
// LEVELS - 1 when LEVELS > 1 (a grandchild of the test), then sleeps SECONDS and ends.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/process_info.h"
#include "tests/support/child_process.h"

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  const int levels = std::atoi(argv[1]);
  const int seconds = std::atoi(argv[2]);
  if (levels > 1) {
    tessaly::testing::ChildProcess child(tessaly::platform::ExecutablePath(),
                                         {std::to_string(levels - 1), argv[2]});
    child.Release();
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 0;
}
