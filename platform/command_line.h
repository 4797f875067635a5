#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform {

// The program's command-line arguments as UTF-8, the program name first. On Windows they are
// taken from the UTF-16 command line, since argv holds them in the ANSI code page, which cannot
// hold every name; elsewhere argv is used as it is.
std::vector<std::string> CommandLineArguments(int argc, char* argv[]);

// The running process's arguments, program name first, read from the system without argv:
// /proc/self/cmdline on Linux, the UTF-16 command line on Windows. Empty when unreadable.
std::vector<std::string> ProcessArguments();

// Splits a command line into program and arguments the way Windows reads one: the program name
// runs to the first blank or, when it starts with a double quote, to the next double quote;
// after it blanks separate arguments, double quotes group, 2n backslashes before a quote give n
// backslashes and an odd one escapes the quote, other backslashes are literal, and two quotes in
// a row inside a quoted part give one literal quote and end that part. An empty line gives none.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The arguments of a command line without its program name (a shortcut's or a program's
// parameters), split by the same rules as the arguments after a program name.
inline std::vector<std::string> SplitArguments(std::string_view arguments) {
  std::vector<std::string> all = SplitCommandLine("x " + std::string(arguments));
  all.erase(all.begin());
  return all;
}

}  // namespace tessaly::platform
