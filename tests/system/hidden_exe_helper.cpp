// Started by the process tests on POSIX: `hidden_exe_helper SECONDS` makes itself not dumpable,
// so that no other program, even of its own account, may read its /proc/<pid>/exe (as with
// another account's process), then sleeps SECONDS and ends.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 || prctl(PR_SET_DUMPABLE, 0) != 0) return 64;
  sleep(static_cast<unsigned>(std::atoi(argv[1])));
  return 0;
}
