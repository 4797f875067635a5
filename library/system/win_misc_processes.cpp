#include <cmath>

#include "base/text.h"
#include "library/system/win_misc.h"
#include "platform/local_clock.h"
#include "platform/process_snapshot.h"

namespace tessaly {

namespace {

using Clock = std::chrono::system_clock;

Clock::time_point SystemNow() {
  return Clock::now();
}

WinMisc::TClock g_clock = &SystemNow;

TDateTime ToLocalDateTime(Clock::time_point moment) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
  const std::tm local = platform::ToLocalTime(seconds);
  TDateTimeFields fields;
  fields.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  fields.time = {
      local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
      static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(moment - seconds).count())};
  return EncodeDateTime(fields);
}

int32_t MinutesRunning(Clock::time_point started) {
  const auto running = g_clock() - started;
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::minutes>(
                                  running < Clock::duration::zero() ? -running : running)
                                  .count());
}

const platform::ProcessEntry* FirstNamed(const std::vector<platform::ProcessEntry>& processes,
                                         const std::string& name) {
  for (const auto& process : processes)
    if (text::SameIgnoringCase(process.exeName, name)) return &process;
  return nullptr;
}

// The file-name part after the last folder delimiter of either system.
std::string_view FileNamePart(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

WinMisc::TClock WinMisc::SetClock(TClock AClock) {
  const TClock previous = g_clock;
  g_clock = AClock ? AClock : &SystemNow;
  return previous;
}

void WinMisc::ProcessList(TEntryList& AList) {
  AList.clear();
  for (auto& process : platform::TakeProcessSnapshot(platform::SnapshotDetail::kNames))
    AList.push_back({std::move(process.exeName), process.pid});
}

void WinMisc::ProcessChildList(uint32_t AParentPid, TEntryList& AList) {
  AList.clear();
  const auto parentStart = platform::ProcessStartTime(AParentPid);
  if (!parentStart) return;
  for (auto& process : platform::TakeProcessSnapshot(platform::SnapshotDetail::kNamesAndParents)) {
    if (process.parentPid != AParentPid || process.pid == AParentPid) continue;
    // Start times on Linux count in clock ticks: a child started within the parent's first
    // tick has the same time, so an equal time counts as later.
    const auto start = platform::ProcessStartTime(process.pid);
    if (start && *start >= *parentStart) AList.push_back({std::move(process.exeName), process.pid});
  }
}

bool WinMisc::KillProcess(uint32_t AProcessID) {
  return platform::TerminateProcessNow(AProcessID);
}

TDateTime WinMisc::ProcessCreationTime(uint32_t APid) {
  const auto start = platform::ProcessStartTime(APid);
  return start ? ToLocalDateTime(*start) : 0;
}

int32_t WinMisc::ProcessTime(uint32_t APid) {
  const auto start = platform::ProcessStartTime(APid);
  return start ? MinutesRunning(*start) : -1;
}

int32_t WinMisc::ProcessTime(const std::string& AName) {
  const auto processes = platform::TakeProcessSnapshot(platform::SnapshotDetail::kNames);
  const platform::ProcessEntry* process = FirstNamed(processes, AName);
  if (!process) return 0;
  const auto start = platform::ProcessStartTime(process->pid);
  return start ? MinutesRunning(*start) : 0;
}

uint32_t WinMisc::ProcessSID(const std::string& AName) {
  const auto processes = platform::TakeProcessSnapshot(platform::SnapshotDetail::kNames);
  const platform::ProcessEntry* process = FirstNamed(processes, AName);
  return process ? process->pid : 0;
}

bool WinMisc::AppRunning(const std::string& AExeFileName) {
  const std::string wanted = text::UpperAscii(FileNamePart(AExeFileName));
  if (wanted.empty()) return false;
  return platform::AnyProcessNamed([&wanted](std::string_view name) {
    if (name.size() != wanted.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (text::UpperAscii(name[i]) != wanted[i]) return false;
    return true;
  });
}

}  // namespace tessaly
