#pragma once

#include <windows.h>

#include <chrono>

namespace tessaly::platform::win32 {

// A system time stamp (100-nanosecond units since 1601-01-01 UTC) as a moment of the system clock.
inline std::chrono::system_clock::time_point SystemClockTime(const FILETIME& stamp) {
  constexpr long long kUnixEpochTicks = 116444736000000000LL;
  const long long ticks =
      static_cast<long long>((static_cast<ULONGLONG>(stamp.dwHighDateTime) << 32) |
                             stamp.dwLowDateTime);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<long long, std::ratio<1, 10'000'000>>(ticks - kUnixEpochTicks)));
}

}  // namespace tessaly::platform::win32
