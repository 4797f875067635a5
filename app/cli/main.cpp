#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_report.h"
#include "base/text.h"
#include "library/system/win_misc.h"
#include "platform/command_line.h"
#include "platform/terminal.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> all = tessaly::platform::CommandLineArguments(argc, argv);
  tessaly::WinMisc::SetProgramArguments(all);
  const std::string programName =
      all.empty() ? "tessaly-debugger-cli"
                  : tessaly::text::PathToUtf8(tessaly::text::Utf8ToPath(all[0]).filename());
  const std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());
  return tessaly::app::RunCli(programName, args, std::cout, std::cerr,
                              tessaly::platform::StandardOutputIsTerminal());
}
