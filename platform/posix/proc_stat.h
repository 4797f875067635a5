#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaly::platform::posix {

// User-mode processor time, in 100 ns units, out of the text of /proc/stat: its first line's
// user and nice columns, both time spent in user mode (nice is that of lowered-priority
// processes). `ticksPerSecond` is the unit of the columns (sysconf(_SC_CLK_TCK)). Empty when the
// text does not begin with the "cpu" line or the unit is not positive.
std::optional<uint64_t> UserTimeFromProcStat(std::string_view text, long ticksPerSecond);

}  // namespace tessaly::platform::posix
