#include "platform/command_line.h"

#include <cstdint>
#include <limits>

#include "platform/whole_file.h"

namespace tessaly::platform {

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv, argv + argc);
}

std::vector<std::string> ProcessArguments() {
  std::string all;
  try {
    // The kernel bounds what it holds.
    all = ReadWholeFile("/proc/self/cmdline", std::numeric_limits<std::uint64_t>::max());
  } catch (const std::exception&) {
    return {};
  }
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all, start, end - start);
    start = end + 1;
  }
  return args;
}

std::vector<std::string> SplitCommandLine(std::string_view s) {
  std::vector<std::string> args;
  if (s.empty()) return args;

  // The program name: no escapes at all.
  size_t i = 0;
  if (s[0] == '"') {
    const size_t close = s.find('"', 1);
    args.emplace_back(s.substr(1, close == std::string_view::npos ? close : close - 1));
    i = close == std::string_view::npos ? s.size() : close + 1;
  } else {
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    args.emplace_back(s.substr(0, i));
  }

  std::string current;
  bool inArg = false, quoted = false;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      size_t n = 0;
      while (i < s.size() && s[i] == '\\') ++n, ++i;
      if (i < s.size() && s[i] == '"') {
        current.append(n / 2, '\\');
        if (n % 2) current += '"', ++i;  // an escaped quote; an even run leaves the quote
      } else {
        current.append(n, '\\');
      }
      inArg = true;
    } else if (c == '"') {
      inArg = true, ++i;
      if (quoted && i < s.size() && s[i] == '"') {
        current += '"', ++i, quoted = false;
      } else {
        quoted = !quoted;
      }
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) args.push_back(std::move(current)), current.clear(), inArg = false;
      ++i;
    } else {
      current += c, inArg = true, ++i;
    }
  }
  if (inArg) args.push_back(std::move(current));
  return args;
}

}  // namespace tessaly::platform
