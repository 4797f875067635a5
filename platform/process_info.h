#pragma once

#include <filesystem>

namespace tessaly::platform {

// Full path of the running program's executable file.
std::filesystem::path ExecutablePath();

}  // namespace tessaly::platform
