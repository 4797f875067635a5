#include "platform/process_snapshot.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/whole_file.h"

namespace tessaly::platform {

namespace {

// A /proc file; empty when it cannot be read (its process has gone, or is another user's).
std::string ReadProcFile(const char* path) {
  try {
    // The kernel bounds what these files hold.
    return ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<uint32_t> ParsePid(std::string_view text) {
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The fields of /proc/<pid>/stat: the name sits in parentheses and may itself hold blanks and
// parentheses, so the fields after it are counted from the last ')'.
struct StatFields {
  std::string comm;
  uint32_t parentPid = 0;
  unsigned long long startTicks = 0;
};

std::optional<StatFields> ReadStat(uint32_t pid) {
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%u/stat", pid);
  const std::string stat = ReadProcFile(path);
  const size_t open = stat.find('(');
  const size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  StatFields fields;
  fields.comm = stat.substr(open + 1, close - open - 1);
  // After the name: state (field 3), ppid (4), ..., starttime (22).
  std::string_view rest(stat);
  rest.remove_prefix(close + 1);
  int field = 2;
  while (!rest.empty() && field < 22) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view value = rest.substr(0, end);
    ++field;
    if (field == 4) {
      const auto parent = ParsePid(value);
      if (!parent) return std::nullopt;
      fields.parentPid = *parent;
    } else if (field == 22) {
      const auto [p, ec] =
          std::from_chars(value.data(), value.data() + value.size(), fields.startTicks);
      if (ec != std::errc()) return std::nullopt;
    }
    rest.remove_prefix(end);
  }
  if (field < 22) return std::nullopt;
  return fields;
}

// The executable's file name from the target of its link, `n` bytes of `target`; a program whose
// file was replaced or removed while it runs shows as "name (deleted)", which is not part of its
// name. Empty when the link could not be read.
std::string_view ExecutableNameIn(const char* target, ssize_t n, size_t capacity) {
  if (n <= 0 || static_cast<size_t>(n) == capacity) return {};
  std::string_view text(target, static_cast<size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  if (text.size() > kDeleted.size() && text.substr(text.size() - kDeleted.size()) == kDeleted)
    text.remove_suffix(kDeleted.size());
  const size_t slash = text.rfind('/');
  return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

std::string ExecutableName(uint32_t pid) {
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%u/exe", pid);
  char target[4096];
  return std::string(
      ExecutableNameIn(target, readlink(path, target, sizeof target), sizeof target));
}

// The first argument the process was started with (its arguments end in zero bytes).
std::string FirstArgument(uint32_t pid) {
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%u/cmdline", pid);
  return ReadProcFile(path).c_str();
}

// The system keeps a program's short name ("comm") cut to this many bytes.
constexpr size_t kShortNameLength = 15;

// The name a process gives where its executable link cannot be read (another account's process,
// one that is not dumpable): a short name that may have been cut is completed from the last part
// of the first argument. A first argument that does not begin with the short name was rewritten
// by the program ("-bash", "sshd: user") and names no file: the short name stays.
std::string CommandLineName(uint32_t pid, const std::string& comm) {
  if (comm.size() < kShortNameLength) return comm;
  const std::string argument = FirstArgument(pid);
  std::string_view first(argument);
  if (const size_t slash = first.rfind('/'); slash != std::string_view::npos)
    first.remove_prefix(slash + 1);
  if (first.substr(0, comm.size()) != comm) return comm;
  return std::string(first);
}

// The last part of the first argument, after either delimiter: Wine's processes give their Windows
// program's path there ("C:\\Games\\Grim Dawn\\x64\\Grim Dawn.exe").
std::string FirstArgumentName(uint32_t pid) {
  const std::string argument = FirstArgument(pid);
  std::string_view first(argument);
  if (const size_t delimiter = first.find_last_of("/\\"); delimiter != std::string_view::npos)
    first.remove_prefix(delimiter + 1);
  return std::string(first);
}

std::optional<long long> BootTimeSeconds() {
  const std::string stat = ReadProcFile("/proc/stat");
  const size_t at = stat.find("\nbtime ");
  if (at == std::string::npos) return std::nullopt;
  return std::atoll(stat.c_str() + at + 7);
}

}  // namespace

std::vector<ProcessEntry> TakeProcessSnapshot(SnapshotDetail detail) {
  struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, CloseDir> proc(opendir("/proc"));
  if (!proc) return {};
  std::vector<uint32_t> pids;
  while (const dirent* entry = readdir(proc.get())) {
    if (const auto pid = ParsePid(entry->d_name)) pids.push_back(*pid);
  }
  std::sort(pids.begin(), pids.end());
  std::vector<ProcessEntry> processes;
  processes.reserve(pids.size());
  for (const uint32_t pid : pids) {
    ProcessEntry process{pid, 0, ExecutableName(pid), {}};
    if (detail == SnapshotDetail::kNamesAndParents || process.exeName.empty()) {
      auto stat = ReadStat(pid);
      if (!stat) continue;  // ended since the listing
      process.parentPid = stat->parentPid;
      // Kernel threads have no executable, and other users' links may not be read.
      if (process.exeName.empty()) process.exeName = CommandLineName(pid, stat->comm);
    }
    if (detail == SnapshotDetail::kNamesAndCommands) process.commandName = FirstArgumentName(pid);
    processes.push_back(std::move(process));
  }
  return processes;
}

bool AnyProcessNamed(const std::function<bool(std::string_view)>& matches) {
  struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, CloseDir> proc(opendir("/proc"));
  if (!proc) return false;
  const int procFd = dirfd(proc.get());
  char link[32];
  char target[4096];
  while (const dirent* entry = readdir(proc.get())) {
    const auto pid = ParsePid(entry->d_name);
    if (!pid) continue;
    // The link read from the open /proc, its name kept in place instead of copied.
    std::snprintf(link, sizeof link, "%u/exe", *pid);
    const std::string_view name =
        ExecutableNameIn(target, readlinkat(procFd, link, target, sizeof target), sizeof target);
    if (!name.empty()) {
      if (matches(name)) return true;
      continue;
    }
    // As the snapshot names a process whose link cannot be read.
    const auto stat = ReadStat(*pid);
    if (stat && matches(CommandLineName(*pid, stat->comm))) return true;
  }
  return false;
}

std::optional<std::chrono::system_clock::time_point> ProcessStartTime(uint32_t pid) {
  if (pid == 0) return std::nullopt;
  const auto stat = ReadStat(pid);
  const auto boot = BootTimeSeconds();
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (!stat || !boot || ticksPerSecond <= 0) return std::nullopt;
  const auto sinceBoot = std::chrono::milliseconds(static_cast<long long>(
      stat->startTicks * 1000 / static_cast<unsigned long long>(ticksPerSecond)));
  return std::chrono::system_clock::time_point(std::chrono::seconds(*boot)) + sinceBoot;
}

bool TerminateProcessNow(uint32_t pid) {
  // 0 and values beyond pid_t would name process groups or every process.
  if (pid == 0 || pid > static_cast<uint32_t>(INT32_MAX)) return false;
  return kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

}  // namespace tessaly::platform
