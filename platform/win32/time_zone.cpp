#include "platform/time_zone.h"

#include <windows.h>

#include "platform/win32/wide.h"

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
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text != nullptr ? win32::Narrow(text) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return TimeZoneFailure{static_cast<int>(code), message};
}

}  // namespace tessaly::platform
