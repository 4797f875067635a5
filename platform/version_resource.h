#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// The file version of the fixed file information block: major in the high 16 bits of `ms`,
// minor in its low 16 bits; release and build likewise in `ls`.
struct FileVersionNumbers {
  uint32_t ms = 0;
  uint32_t ls = 0;
};

// An entry of the translation table: the key of a string table.
struct VersionTranslation {
  uint16_t language = 0;
  uint16_t codePage = 0;
};

// Whether the system reads version resources out of files (Windows' version functions). Where it
// does not, VersionResource::Load knows only the running program's, and the caller reads other
// files itself, as Windows executables.
bool SystemReadsVersionResources();

// A file's version resource (VERSIONINFO), read through the system's version functions.
class VersionResource {
 public:
  // Empty when the file has no version resource or cannot be read. Without version functions
  // only the running program has one: the version the build compiled in.
  static std::optional<VersionResource> Load(const std::filesystem::path& file);

  // The root block's file version; empty when the block is missing or damaged.
  std::optional<FileVersionNumbers> FileVersion() const;
  // The entries of "\VarFileInfo\Translation" in their stored order.
  std::vector<VersionTranslation> Translations() const;
  // The value of "\StringFileInfo\<code>\<key>" (UTF-8), up to its first null character;
  // empty when the table or the key is missing.
  std::optional<std::string> Value(const std::string& code, const std::string& key) const;

  struct Data;  // per backend
  explicit VersionResource(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

 private:
  std::shared_ptr<const Data> data_;
};

// The system's name for a language identifier, "English (United States)" for 0x0409; none where
// the system has no names of its own (all but Windows).
std::optional<std::string> LanguageName(uint16_t language);

}  // namespace tessaly::platform
