#include "platform/posix/spawn.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

namespace tessaly::platform::posix {

CleanSpawnAttributes::CleanSpawnAttributes(short extraFlags) {
  posix_spawnattr_init(&attributes_);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes_, &none);
  posix_spawnattr_setsigdefault(&attributes_, &all);
  posix_spawnattr_setflags(&attributes_,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags);
}

CleanSpawnAttributes::~CleanSpawnAttributes() {
  posix_spawnattr_destroy(&attributes_);
}

void ReapLater(pid_t pid) {
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace tessaly::platform::posix
