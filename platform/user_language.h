#pragma once

#include <string>

namespace tessaly::platform {

// The locale name of the user's interface language ("de-DE", or "de_DE.UTF-8" as POSIX writes
// it); empty when none is set.
std::string UserLocaleName();

}  // namespace tessaly::platform
