#pragma once

#include <chrono>
#include <string>

namespace tessaly::platform {

struct ShellOpenResult {
  bool accepted = false;
  std::string error;  // why not, for the user; empty when accepted
};

// Asks the desktop to open a file with the program associated with it. Without parameters the
// desktop's opener gets the file as its one argument; with parameters, the file must be a
// program, which is started directly with the parameters split into arguments the way a
// Windows command line is. No shell ever sees the file name or the parameters.
// Waits up to `wait` for the opener to report; an opener still running then counts as accepted.
ShellOpenResult ShellOpen(const std::string& file, const std::string& parameters,
                          std::chrono::milliseconds wait = std::chrono::seconds(5));

}  // namespace tessaly::platform
