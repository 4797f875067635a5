#include "platform/local_clock.h"

namespace tessaly::platform {

std::tm ToLocalTime(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm fields{};
  localtime_s(&fields, &seconds);
  return fields;
}

}  // namespace tessaly::platform
