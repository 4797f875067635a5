#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The viewer is a Windows program; on Linux it runs under Wine or Proton, so its INI file holds
// Windows paths ("C:\users\steamuser\Documents\My Games\Grim Dawn\save") that only mean something
// inside the Wine prefix the viewer lives in.
namespace tessaly::app::wine {

// A path with a drive letter ("C:\...", "d:/...", "C:"), as Windows programs write them.
bool IsWindowsPath(std::string_view path);

// The Wine prefix that holds `folder`: the nearest enclosing folder (or `folder` itself) with a
// "drive_c" folder in it. Empty when there is none.
std::optional<std::filesystem::path> FindPrefix(const std::filesystem::path& folder);

struct Mapping {
  std::optional<std::filesystem::path> path;  // the Linux path, when the drive is known
  std::string problem;                        // why not, otherwise
};

// The Linux path of a Windows path inside a Wine prefix: the drive through the prefix's
// "dosdevices/<drive>:" link (or "drive_c" for C:), then each folder name matched without regard
// to case as Windows does. Names that match nothing are kept as written, so a folder that does
// not exist yet still gives a path.
Mapping MapWindowsPath(const std::filesystem::path& prefix, std::string_view windowsPath);

}  // namespace tessaly::app::wine
