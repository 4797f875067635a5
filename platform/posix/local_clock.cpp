#include "platform/local_clock.h"

namespace tessaly::platform {

std::tm ToLocalTime(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  // localtime_r need not look at TZ again; tzset makes a changed zone count from now on.
  tzset();
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

}  // namespace tessaly::platform
