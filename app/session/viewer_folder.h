#pragma once

#include <filesystem>
#include <string>

namespace tessaly::app {

// Why `folder` cannot serve as the viewer folder ("the viewer folder X does not exist", "... is
// not a folder"); empty when it can.
std::string ViewerFolderProblem(const std::filesystem::path& folder);

// Whether the viewer's program, Tessaly.exe, sits in `folder` (its name matched without regard to
// case, as Windows would).
bool HoldsViewer(const std::filesystem::path& folder);

}  // namespace tessaly::app
