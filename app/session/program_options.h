#pragma once

#include <string>
#include <vector>

#include "base/errors.h"

namespace tessaly::app {

// The programs that share the command line: the command-line program and the window (the Linux
// and the Windows one).
enum class Program { Cli, Desktop };

struct ProgramOptions {
  std::string viewerDir;        // empty: the program's own folder
  std::string saveDir;          // empty: the INI file's save path
  std::string gameDir;          // empty: found from the viewer's folder or Steam
  std::string exportCatalogue;  // a file to write the item catalogue to (command line)
  bool details = false;         // command line
  bool json = false;            // command line
  bool findSaves = false;       // command line
  bool run = false;             // the window: start the run once it is ready
  bool help = false;
  bool version = false;
};

// Bad usage; the message names the problem.
class UsageError : public Error {
 public:
  using Error::Error;
};

// Parses the arguments after the program name (a toolkit's own options already removed) by the
// options the program takes; throws UsageError.
ProgramOptions ParseProgramOptions(Program program, const std::vector<std::string>& args);

// The program's --help text.
std::string ProgramUsage(Program program, const std::string& programName);

// A line a program prints on standard error: its name and the message, escaped as report lines
// are (a message may quote an argument or a folder name, which may hold any bytes).
std::string ProgramMessage(const std::string& programName, const std::string& message);

// The same for bad usage on the command line, followed by where to find help.
std::string UsageErrorText(const std::string& programName, const UsageError& e);

}  // namespace tessaly::app
