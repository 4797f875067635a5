#include "app/session/save_folders.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/session/wine_paths.h"
#include "base/text.h"
#include "game_data/game_finder.h"
#include "library/files/ini_file.h"
#include "platform/directory_listing.h"
#include "platform/file_identity.h"
#include "platform/file_times.h"
#include "platform/game_folders.h"
#include "platform/local_clock.h"
#include "platform/paths.h"

namespace tessaly::app {
namespace {

namespace fs = std::filesystem;

const fs::path kGameSaveFolder = fs::path("My Games") / "Grim Dawn" / "save";

// The entries of a folder, at most kMaxListedEntries of them; none when it cannot be read.
template <typename Visit>
void ForEachEntry(const fs::path& folder, Visit visit) {
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (size_t seen = 0; !ec && it != fs::directory_iterator() && seen < kMaxListedEntries;
       it.increment(ec), ++seen)
    visit(*it);
}

bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

struct Candidate {
  fs::path path;
  SaveFolderKind kind;
  std::string steamAccount;
};

void AddSteamCloud(const fs::path& steam, std::vector<Candidate>& out) {
  const std::string appId(game_data::kSteamAppId);
  ForEachEntry(steam / "userdata", [&](const fs::directory_entry& account) {
    const std::string id = text::PathToUtf8(account.path().filename());
    if (!IsDigits(id)) return;
    out.push_back({account.path() / appId / "remote" / "save", SaveFolderKind::SteamCloud, id});
  });
}

void AddProton(const fs::path& steam, std::vector<Candidate>& out) {
  const fs::path inPrefix = fs::path("steamapps") / "compatdata" /
                            std::string(game_data::kSteamAppId) / "pfx" / "drive_c" / "users" /
                            "steamuser" / "Documents" / kGameSaveFolder;
  for (const auto& library : game_data::SteamLibrariesOf(steam))
    out.push_back({library / inPrefix, SaveFolderKind::Proton, {}});
}

void AddWine(const fs::path& prefix, std::vector<Candidate>& out) {
  ForEachEntry(prefix / "drive_c" / "users", [&](const fs::directory_entry& user) {
    out.push_back({user.path() / "Documents" / kGameSaveFolder, SaveFolderKind::Wine, {}});
  });
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  return a.lexically_normal() == b.lexically_normal() || platform::SameFile(a, b);
}

}  // namespace

SavePlaces SystemSavePlaces() {
  return {platform::DocumentsFolders(), platform::SteamFolders(), platform::WinePrefixes()};
}

SaveFolderContents InspectSaveFolder(const fs::path& saveFolder) {
  SaveFolderContents contents;
  ForEachEntry(saveFolder / "main", [&](const fs::directory_entry& entry) {
    std::error_code ec;
    const std::string name = text::PathToUtf8(entry.path().filename());
    if (name.empty() || name.front() != '_' || !entry.is_directory(ec) || entry.is_symlink(ec))
      return;
    const auto written = platform::RegularFileWriteTime(entry.path() / "player.gdc");
    if (!written) return;
    ++contents.characters;
    const auto moment = *written;
    if (!contents.newest || moment > *contents.newest ||
        (moment == *contents.newest && name < contents.newestCharacter)) {
      contents.newest = moment;
      contents.newestCharacter = name;
    }
  });
  return contents;
}

std::vector<SaveFolder> FindSaveFolders(const SavePlaces& places) {
  std::vector<Candidate> candidates;
  for (const auto& steam : places.steamFolders) AddSteamCloud(steam, candidates);
  for (const auto& steam : places.steamFolders) AddProton(steam, candidates);
  for (const auto& prefix : places.winePrefixes) AddWine(prefix, candidates);
  for (const auto& documents : places.documents)
    candidates.push_back(
        {documents / kGameSaveFolder,
         InOneDrive(documents) ? SaveFolderKind::OneDrive : SaveFolderKind::Documents,
         {}});

  std::vector<SaveFolder> found;
  for (auto& c : candidates) {
    if (!IsFolder(c.path)) continue;
    if (std::any_of(found.begin(), found.end(),
                    [&](const SaveFolder& f) { return SameFolder(f.path, c.path); }))
      continue;
    found.push_back({std::move(c.path), c.kind, std::move(c.steamAccount), {}, false});
    found.back().contents = InspectSaveFolder(found.back().path);
  }
  std::stable_sort(found.begin(), found.end(), [](const SaveFolder& a, const SaveFolder& b) {
    if (!a.contents.newest || !b.contents.newest)
      return a.contents.newest.has_value() > b.contents.newest.has_value();
    return *a.contents.newest > *b.contents.newest;
  });
  return found;
}

void MarkInUse(std::vector<SaveFolder>& folders, const fs::path& saveFolder) {
  for (auto& f : folders) f.inUse = !saveFolder.empty() && SameFolder(f.path, saveFolder);
}

std::optional<fs::path> ConfiguredSaveFolder(const fs::path& viewerFolder) {
  const TIniFile ini(text::PathToUtf8(viewerFolder / "Tessaly.ini"));
  const std::string configured = ini.ReadString("PATHS", "GD Save Path", "");
  if (configured.empty()) return std::nullopt;
  if (platform::PathDelimiter() == '\\' || !wine::IsWindowsPath(configured))
    return text::Utf8ToPath(configured);
  const auto prefix = wine::FindPrefix(viewerFolder);
  if (!prefix) return std::nullopt;
  return wine::MapWindowsPath(*prefix, configured).path;
}

std::string KindName(SaveFolderKind kind) {
  switch (kind) {
    case SaveFolderKind::Documents:
      return "Documents";
    case SaveFolderKind::OneDrive:
      return "OneDrive";
    case SaveFolderKind::SteamCloud:
      return "Steam Cloud";
    case SaveFolderKind::Proton:
      return "Proton";
    case SaveFolderKind::Wine:
      break;
  }
  return "Wine";
}

std::string KindText(const SaveFolder& folder) {
  if (folder.kind != SaveFolderKind::SteamCloud) return KindName(folder.kind);
  return KindName(folder.kind) + " (account " + folder.steamAccount + ")";
}

bool InOneDrive(const fs::path& folder) {
  for (const auto& part : folder) {
    const std::string name = text::UpperAscii(text::PathToUtf8(part));
    if (name.starts_with("ONEDRIVE")) return true;
  }
  return false;
}

std::string MomentText(std::chrono::system_clock::time_point moment) {
  const std::tm t = platform::ToLocalTime(moment);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  return buffer;
}

std::string UtcMomentText(std::chrono::system_clock::time_point moment) {
  const auto days = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::year_month_day date(days);
  const std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::seconds>(moment - days));
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                int(time.minutes().count()), int(time.seconds().count()));
  return buffer;
}

std::optional<SaveFolder> NewerSaveFolder(const std::vector<SaveFolder>& found,
                                          const SaveFolderContents& inUse) {
  // `found` is newest first; the folder in use, when found, is never newer than itself.
  if (found.empty() || !found.front().contents.newest) return std::nullopt;
  if (inUse.newest && *found.front().contents.newest <= *inUse.newest) return std::nullopt;
  return found.front();
}

std::string NewerSaveFolderAdvice(const SaveFolder& newer) {
  return "NOTE : The game last saved in " + text::PathToUtf8(newer.path) + " (" + KindText(newer) +
         ", " + MomentText(*newer.contents.newest) +
         "), not in the save folder checked here; to check that one, set \"GD Save Path\" in "
         "Tessaly.ini to it or choose it with \"Character Save Path\" (or --save-dir).";
}

bool KeptOnlyOnline(uint32_t attributes) {
  return (attributes & (platform::kAttrOffline | platform::kAttrRecallOnDataAccess)) != 0;
}

}  // namespace tessaly::app
