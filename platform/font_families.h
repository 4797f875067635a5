#pragma once

#include <string>
#include <vector>

namespace tessaly::platform {

// The family names of the fonts installed for the screen (fontconfig's families on Linux, every
// name a family goes by), UTF-8; empty when they cannot be listed.
std::vector<std::string> InstalledFontFamilies();

}  // namespace tessaly::platform
