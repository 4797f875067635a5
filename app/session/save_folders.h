#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The player's save folders: the game saves to Steam Cloud's folder, to Documents (perhaps
// redirected into OneDrive) or inside a Proton or Wine prefix, and a player may have several, one
// of them stale. Only the named places are looked at, never a walk through the home folder.
namespace tessaly::app {

// Where to look; SystemSavePlaces() gives this system's, tests make up their own.
struct SavePlaces {
  std::vector<std::filesystem::path> documents;     // Documents folders
  std::vector<std::filesystem::path> steamFolders;  // Steam installations
  std::vector<std::filesystem::path> winePrefixes;  // plain Wine prefixes
};

SavePlaces SystemSavePlaces();

enum class SaveFolderKind { Documents, OneDrive, SteamCloud, Proton, Wine };

// What a save folder holds: its character folders (main/_name) with a player.gdc, and the newest
// of those save files.
struct SaveFolderContents {
  int characters = 0;
  std::optional<std::chrono::system_clock::time_point> newest;
  std::string newestCharacter;  // the character folder of the newest save, "_Name"
};

struct SaveFolder {
  std::filesystem::path path;
  SaveFolderKind kind = SaveFolderKind::Documents;
  std::string steamAccount;  // Steam Cloud: the account id
  SaveFolderContents contents;
  bool inUse = false;  // the folder Tessaly.ini names (or the one given for the run)
};

// What `saveFolder` holds. Character folders and save files that are symbolic links are passed
// over (a search follows nothing out of the named places), and so is a player.gdc that is no
// regular file (a pipe is never opened). At most kMaxListedEntries entries of main/ are looked at.
SaveFolderContents InspectSaveFolder(const std::filesystem::path& saveFolder);

inline constexpr size_t kMaxListedEntries = 20000;

// Every save folder in `places` that exists, newest save first (those without one after, in the
// order found); the same folder reached twice (through a link) is listed once.
std::vector<SaveFolder> FindSaveFolders(const SavePlaces& places);

// Marks the folder that is `saveFolder` (however spelt) as the one in use.
void MarkInUse(std::vector<SaveFolder>& folders, const std::filesystem::path& saveFolder);

// The save folder the viewer's Tessaly.ini names ("GD Save Path"), a Windows path mapped through
// the Wine prefix the viewer folder lies in where this system is not Windows; nullopt when the
// INI names none or the path cannot be used here. Only reads.
std::optional<std::filesystem::path> ConfiguredSaveFolder(
    const std::filesystem::path& viewerFolder);

// "Documents", "OneDrive", "Steam Cloud", "Proton", "Wine".
std::string KindName(SaveFolderKind kind);

// The same, with the account for Steam Cloud: "Steam Cloud (account 12345)".
std::string KindText(const SaveFolder& folder);

// A Documents folder kept by OneDrive: one of its folders' names begins with "OneDrive"
// ("OneDrive", "OneDrive - Company"), matched without regard to case.
bool InOneDrive(const std::filesystem::path& folder);

// The moment as the report shows it, in local time: "2027-01-02 14:05".
std::string MomentText(std::chrono::system_clock::time_point moment);

// The same in UTC for documents read by programs: "2027-01-02T14:05:09Z".
std::string UtcMomentText(std::chrono::system_clock::time_point moment);

// The found folder the game wrote last when it is not the one in use: its newest save is newer
// than every one in use, or the folder in use holds no character and this one does. nullopt
// when the folder in use is the newest (or nothing else holds a save).
std::optional<SaveFolder> NewerSaveFolder(const std::vector<SaveFolder>& found,
                                          const SaveFolderContents& inUse);

// The line after the verdict that names that folder and what to do.
std::string NewerSaveFolderAdvice(const SaveFolder& newer);

// A save file OneDrive keeps only online (Files On-Demand): opening it would start a download,
// or fail without a connection. From the file's Windows attribute bits.
bool KeptOnlyOnline(uint32_t attributes);

}  // namespace tessaly::app
