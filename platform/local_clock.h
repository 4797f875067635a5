#pragma once

#include <chrono>
#include <ctime>

namespace tessaly::platform {

// The calendar fields of a moment in the system's local time zone.
std::tm ToLocalTime(std::chrono::system_clock::time_point moment);

}  // namespace tessaly::platform
