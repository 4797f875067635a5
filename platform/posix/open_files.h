#pragma once

#include <sys/stat.h>

namespace tessaly::platform::posix {

// The stand-in for a Windows file that cannot be opened without sharing: some process we may
// look into (this one included) holds the file open, or runs it as its program. Processes of
// other users stay hidden unless we are privileged.
bool HeldOpenByAnyProcess(const struct stat& target);

}  // namespace tessaly::platform::posix
