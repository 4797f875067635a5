#pragma once

#include <array>
#include <string>

namespace tessaly::platform {

// Names and formats of the system's own locale for dates and times. The formats are already in
// the project's date-time pattern notation (d m y h n s z, am/pm, quoted text).
struct LocaleDateNames {
  std::array<std::string, 12> short_month_names;
  std::array<std::string, 12> long_month_names;
  std::array<std::string, 7> short_day_names;  // Sunday first
  std::array<std::string, 7> long_day_names;
  std::string time_am;
  std::string time_pm;
  std::string long_date_format;
  std::string long_time_format;
  std::string currency_string;
};

// Read afresh on every call from the process's own locale settings, without touching any
// process-wide locale state, so that threads share nothing.
LocaleDateNames SystemLocaleDateNames();

}  // namespace tessaly::platform
