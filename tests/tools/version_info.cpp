// Prints what the project's own reader finds in a file's version resource: the version text with
// its build, then the version list, one line each. The Windows build's tests read its programs
// with it on Linux.
#include <iostream>
#include <string>
#include <vector>

#include "library/files/files.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: tessaly-version-info FILE\n";
    return 64;
  }
  const std::string file = argv[1];
  std::cout << tessaly::Files::VersionStr(file, true) << "\n";
  std::vector<std::string> lines;
  tessaly::Files::VersionList(lines, file);
  for (const auto& line : lines) std::cout << line << "\n";
  return 0;
}
