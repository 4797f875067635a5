#pragma once

#include <string>

namespace tessaly::platform {

// The folder for temporary files, ending in a path delimiter ($TMPDIR or "/tmp/" on POSIX).
std::string TempFolder();

// Creates a new empty file in `folder` named by the system's rule for unique temporary files:
// `prefix` (at most three characters; Windows would cut a longer one), a hexadecimal number the
// system picks and ".TMP".
// The file is created exclusively, so no two callers ever get the same one. Returns its full
// name (the folder, a delimiter, the name), or an empty text when no file could be made.
std::string CreateUniqueFile(const std::string& folder, const std::string& prefix);

}  // namespace tessaly::platform
