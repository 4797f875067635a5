#include "platform/time_zone.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace tessaly::platform {

std::variant<int, TimeZoneFailure> CurrentUtcBiasMinutes() {
  const std::time_t now = std::time(nullptr);
  tzset();
  std::tm fields{};
  if (localtime_r(&now, &fields) == nullptr) {
    const int code = errno;
    char buffer[256] = {};
    return TimeZoneFailure{code, strerror_r(code, buffer, sizeof buffer)};
  }
  return static_cast<int>(-fields.tm_gmtoff / 60);
}

}  // namespace tessaly::platform
