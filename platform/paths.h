#pragma once

#include <string>

namespace tessaly::platform {

// The separator between folder names in path texts ('/' here, '\' on Windows).
char PathDelimiter();

// The root of the system drive, without a trailing delimiter where the system writes none
// ("c:" on Windows); the place a save folder defaults to when none is configured.
std::string SystemDriveRoot();

}  // namespace tessaly::platform
