#include "tests/support/system.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tessaly::testing {

System ThisSystem() {
  return System::kPosix;
}

bool RunningUnderWine() {
  return false;
}

bool SetHiddenAttribute(const std::filesystem::path&) {
  return false;
}

int ThreadCount() {
  std::error_code ec;
  const std::filesystem::directory_iterator tasks("/proc/self/task", ec);
  return ec ? -1 : static_cast<int>(std::distance(tasks, std::filesystem::directory_iterator()));
}

bool LocalhostNamedWithoutNetwork() {
  std::ifstream hosts("/etc/hosts");
  std::string line;
  while (std::getline(hosts, line)) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string field;
    fields >> field;  // the address
    while (fields >> field) {
      if (field == "localhost") return true;
    }
  }
  return false;
}

}  // namespace tessaly::testing

namespace tessaly::testing {

std::string ShownBySystem(const std::function<void()>& call) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  call();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(capture);
  std::string shown;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, capture))
    shown.append(buffer, n);
  std::fclose(capture);
  return shown;
}

}  // namespace tessaly::testing
