#pragma once

#include <filesystem>
#include <vector>

namespace tessaly::platform {

// The folders a Steam installation may be in, most likely first; whether they exist is for the
// caller to find out. POSIX (through $HOME): ~/.steam/steam, ~/.local/share/Steam, Flatpak's
// ~/.var/app/com.valvesoftware.Steam/.local/share/Steam and Snap's
// ~/snap/steam/common/.local/share/Steam; Windows: the registry value
// HKEY_CURRENT_USER\Software\Valve\Steam\SteamPath, when set.
std::vector<std::filesystem::path> SteamFolders();

// The user's Documents folders, the one the system names first; the same folder is not given
// twice as the same text. Windows: the Documents known folder (which follows OneDrive and folder
// redirection), then %USERPROFILE%\Documents and %USERPROFILE%\OneDrive\Documents; POSIX:
// ~/Documents (where Wine links a prefix's Documents).
std::vector<std::filesystem::path> DocumentsFolders();

// The Wine prefixes to look in: POSIX $WINEPREFIX (when absolute), then ~/.wine; Windows none.
std::vector<std::filesystem::path> WinePrefixes();

// This user's folder for the program's cache files (not created here); empty when the system
// names none. POSIX: $XDG_CACHE_HOME/tessaly-debugger, or ~/.cache/tessaly-debugger when that
// is unset or not absolute; Windows: %LOCALAPPDATA%\Tessaly Debugger.
std::filesystem::path UserCacheFolder();

}  // namespace tessaly::platform
