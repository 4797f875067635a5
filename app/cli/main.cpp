#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_report.h"

int main(int argc, char* argv[]) {
  const std::string programName =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "tessaly-debugger-cli";
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tessaly::app::RunCli(programName, args, std::cout, std::cerr);
}
