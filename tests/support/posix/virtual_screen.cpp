#include "tests/support/posix/virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

namespace tessaly::testing {

VirtualScreen::VirtualScreen(const std::string& size) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    // Only the report end crosses exec, under a number of its own.
    const int fd = dup(report[1]);
    const std::string fdText = std::to_string(fd);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    // -noreset: a server resets when its last client leaves, and tests connect and leave often.
    execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-noreset", "-nolisten", "tcp", "-screen",
           "0", size.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(report[1]);
  std::string number;
  // The server writes its number and a line end once it is ready; it may take a while on a
  // loaded machine, and a server that gave up closes the pipe.
  pollfd wait{report[0], POLLIN, 0};
  while (server_ > 0 && poll(&wait, 1, 30000) == 1) {
    char c;
    if (read(report[0], &c, 1) != 1 || c == '\n') break;
    if (std::isdigit(static_cast<unsigned char>(c))) number += c;
  }
  close(report[0]);
  if (server_ > 0 && !number.empty()) display_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace tessaly::testing
