#include "platform/process_snapshot.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include "platform/win32/file_time.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {

namespace {

// A process object outlives its process while anyone holds a handle to it; an ended process
// counts as gone.
bool Running(const win32::OwnedHandle& process) {
  return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

std::vector<ProcessEntry> TakeProcessSnapshot(SnapshotDetail detail) {
  const win32::OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return {};
  std::vector<ProcessEntry> processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    processes.push_back(
        {entry.th32ProcessID, entry.th32ParentProcessID, win32::Narrow(entry.szExeFile), {}});
    if (detail == SnapshotDetail::kNamesAndCommands)
      processes.back().commandName = processes.back().exeName;
  }
  return processes;
}

bool AnyProcessNamed(const std::function<bool(std::string_view)>& matches) {
  for (const auto& process : TakeProcessSnapshot(SnapshotDetail::kNames))
    if (matches(process.exeName)) return true;
  return false;
}

std::optional<std::chrono::system_clock::time_point> ProcessStartTime(uint32_t pid) {
  const win32::OwnedHandle process(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
  if (!process.Valid() || !Running(process)) return std::nullopt;
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process.Get(), &created, &exited, &kernel, &user)) return std::nullopt;
  return win32::SystemClockTime(created);
}

bool TerminateProcessNow(uint32_t pid) {
  const win32::OwnedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
  return process.Valid() && Running(process) && TerminateProcess(process.Get(), 0) != 0;
}

}  // namespace tessaly::platform
