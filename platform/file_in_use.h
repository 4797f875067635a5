#pragma once

#include <filesystem>

namespace tessaly::platform {

// True when an existing file could not be opened exclusively: it cannot be opened for reading
// at all, or some process (this one included) holds it open. A missing path or a directory is
// not in use.
bool FileInUse(const std::filesystem::path& path);

}  // namespace tessaly::platform
