#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reads the version resource (VERSIONINFO) straight out of a Windows executable (PE file), so the
// version of a Windows program can be shown on any platform. Every offset and length in the file is
// checked before use: a truncated or damaged file yields "no version", never a read out of bounds.
namespace tessaly::pe {

// One entry of the resource's translation table.
struct Translation {
  uint16_t language = 0;
  uint16_t code_page = 0;

  // Eight upper-case hexadecimal digits, language first: "040904E4".
  std::string Code() const;
};

struct StringTable {
  std::string code;  // as written in the resource, e.g. "040904E4"
  std::vector<std::pair<std::string, std::string>> strings;  // key and value, UTF-8
};

struct VersionInfo {
  // The fixed file information block; absent when the resource has none or it is damaged.
  struct FileVersion {
    uint32_t ms = 0;  // major in the high 16 bits, minor in the low
    uint32_t ls = 0;  // release in the high 16 bits, build in the low
  };
  std::optional<FileVersion> file_version;
  std::vector<Translation> translations;
  std::vector<StringTable> string_tables;

  // A string table value by translation code and key (both matched without regard to case),
  // cut at its first null character. Empty optional when the table or the key is missing.
  std::optional<std::string> Find(std::string_view code, std::string_view key) const;
};

// Parses a VS_VERSIONINFO block (the raw RT_VERSION resource data).
std::optional<VersionInfo> ParseVersionResource(std::span<const uint8_t> data);

// Finds the version resource in a whole PE image held in memory. A resource stored in several
// languages is read in the one Windows' loader picks for a user of `userLanguage`: neutral, else
// the user's language (or its primary language), else U.S. English (or English), else the first.
std::optional<VersionInfo> ReadVersionInfo(std::span<const uint8_t> image,
                                           std::optional<uint16_t> userLanguage = std::nullopt);

// Finds the version resource in a PE file, reading only the headers and the resource it needs.
// Empty optional when the file cannot be read, is no PE file or has no usable version resource.
std::optional<VersionInfo> ReadVersionInfo(const std::filesystem::path& file,
                                           std::optional<uint16_t> userLanguage = std::nullopt);

// The English name of a Windows language identifier, as Windows shows it
// ("English (United States)" for 0x0409); "Unknown language" for one Windows does not know.
std::string LanguageName(uint16_t language);

}  // namespace tessaly::pe
