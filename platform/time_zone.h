#pragma once

#include <string>
#include <variant>

namespace tessaly::platform {

struct TimeZoneFailure {
  int code = 0;
  std::string text;  // the system's own text for the code
};

// Minutes to add to local time to get universal time, as in force at this moment (standard or
// daylight), or why the system could not tell.
std::variant<int, TimeZoneFailure> CurrentUtcBiasMinutes();

}  // namespace tessaly::platform
