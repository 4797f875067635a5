#include "platform/command_line.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

std::vector<std::string> Split(const wchar_t* line) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(line, &count);
  if (wide == nullptr) return {};
  std::vector<std::string> args;
  args.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  std::vector<std::string> args = Split(GetCommandLineW());
  if (args.empty()) return std::vector<std::string>(argv, argv + argc);
  return args;
}

std::vector<std::string> ProcessArguments() {
  return Split(GetCommandLineW());
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  // An empty line would give the running program's own path.
  if (commandLine.empty()) return {};
  return Split(win32::Widen(commandLine).c_str());
}

}  // namespace tessaly::platform
