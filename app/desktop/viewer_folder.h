#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QSettings;

namespace tessaly::app {

// Asks the user for a folder: title and start folder in, the chosen folder out (nullopt when
// cancelled).
using FolderPicker =
    std::function<std::optional<std::string>(const std::string& title, const std::string& start)>;

inline constexpr char kViewerFolderTitle[] = "Select the Tessaly Viewer Directory";

// The viewer folder the window works in: the one named on the command line; else the program's
// own folder when the viewer (Tessaly.exe) sits there; else the folder the user picks, starting
// at the last one picked, which `settings` remembers. nullopt when the user cancels.
std::optional<std::filesystem::path> ChooseViewerFolder(const std::string& given,
                                                        const std::filesystem::path& programFolder,
                                                        const FolderPicker& pick,
                                                        QSettings& settings);

}  // namespace tessaly::app
