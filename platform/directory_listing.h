#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// File attribute bits as Windows reports them; the listing makes them up the same way elsewhere.
inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;
// A file whose data is kept elsewhere (OneDrive Files On-Demand): Windows sets these, the listing
// made up elsewhere never does.
inline constexpr uint32_t kAttrOffline = 0x1000;
inline constexpr uint32_t kAttrRecallOnDataAccess = 0x400000;

struct DirectoryEntry {
  std::string name;  // bare name, UTF-8
  uint32_t attributes = 0;
  bool IsDirectory() const { return (attributes & kAttrDirectory) != 0; }
};

// The plain files and directories of a folder, hidden entries left out, in the order the system
// gives them. A missing or unreadable folder gives an empty list.
std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& folder);

// The same entries, each with its attributes where the listing itself gives them (Windows) and
// with no more than whether it is a directory (kAttrDirectory, else kAttrArchive) where they
// would cost a look at every entry (POSIX): for a folder of many entries whose attributes are
// wanted for a few. A link counts as what it leads to, as in ListDirectory.
std::vector<DirectoryEntry> ListDirectoryKinds(const std::filesystem::path& folder);

// The attributes ListDirectory gives the entry at `path`.
uint32_t EntryAttributes(const std::filesystem::path& path);

// What one look at the name gives without opening it, as ListDirectoryKinds gives it for a
// listed entry: on Windows every attribute bit of the name (a link to a folder is marked a
// directory there), on POSIX whether it is a directory, a link followed. nullopt when nothing is
// there or it cannot be looked at.
std::optional<uint32_t> FileKind(const std::filesystem::path& path);

}  // namespace tessaly::platform
