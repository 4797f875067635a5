#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform {

// One process of a snapshot of the running processes.
struct ProcessEntry {
  uint32_t pid = 0;
  uint32_t parentPid = 0;
  std::string exeName;  // the executable's file name without folder, UTF-8
  // The program's name by its command line (kNamesAndCommands only): the last part of the first
  // argument, after "/" or "\\". A Windows program run by Wine or Proton shows its own name
  // ("Grim Dawn.exe") there, while its executable is Wine's loader. Windows: the executable's name.
  std::string commandName;
};

// What a snapshot fills in: the parents and the command names cost a second read per process on
// Linux.
enum class SnapshotDetail { kNames, kNamesAndParents, kNamesAndCommands };

// Every running process in the system's snapshot order; empty when no snapshot can be taken.
std::vector<ProcessEntry> TakeProcessSnapshot(SnapshotDetail detail);

// Whether `matches` holds for the executable name (as TakeProcessSnapshot gives it) of any
// running process; it is asked about each process in turn until it says yes. Nothing is kept of
// the others, so this reads less than a snapshot.
bool AnyProcessNamed(const std::function<bool(std::string_view)>& matches);

// When the process was started; nothing when it cannot be queried (gone, not permitted).
std::optional<std::chrono::system_clock::time_point> ProcessStartTime(uint32_t pid);

// Ends the process at once, without letting it clean up; false when that is not permitted or
// the process does not exist.
bool TerminateProcessNow(uint32_t pid);

}  // namespace tessaly::platform
