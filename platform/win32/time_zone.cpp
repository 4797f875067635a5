#include "platform/time_zone.h"

#include <windows.h>

#include "platform/win32/system_message.h"

namespace tessaly::platform {

std::variant<int, TimeZoneFailure> CurrentUtcBiasMinutes() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD kind = GetTimeZoneInformation(&zone);
  switch (kind) {
    case TIME_ZONE_ID_STANDARD:
      return static_cast<int>(zone.Bias + zone.StandardBias);
    case TIME_ZONE_ID_DAYLIGHT:
      return static_cast<int>(zone.Bias + zone.DaylightBias);
    case TIME_ZONE_ID_UNKNOWN:
      return static_cast<int>(zone.Bias);
    default:
      break;
  }
  const DWORD code = GetLastError();
  return TimeZoneFailure{static_cast<int>(code),
                         win32::SystemMessage(code, win32::MessageEnd::kWithoutLineEnd)};
}

}  // namespace tessaly::platform
