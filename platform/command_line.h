#pragma once

#include <string>
#include <vector>

namespace tessaly::platform {

// The program's command-line arguments as UTF-8, the program name first. On Windows they are
// taken from the UTF-16 command line, since argv holds them in the ANSI code page, which cannot
// hold every name; elsewhere argv is used as it is.
std::vector<std::string> CommandLineArguments(int argc, char* argv[]);

}  // namespace tessaly::platform
