#include "platform/message_box.h"

#include <cstdio>

namespace tessaly::platform {

void ShowMessageBox(const std::string& title, const std::string& message, bool /*isError*/) {
  // One write, so lines of threads showing at the same time do not interleave.
  const std::string line = title + ": " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace tessaly::platform
