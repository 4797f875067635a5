#include "platform/version_resource.h"

#include <system_error>

#include "build_version.h"
#include "library/core/pe_version.h"
#include "platform/process_info.h"

// No system function reads version resources here. The running program carries none: its version
// is the one the build compiled in. Other files are read as Windows executables (PE files).
namespace tessaly::platform {

struct VersionResource::Data {
  pe::VersionInfo info;
};

namespace {

bool IsRunningProgram(const std::filesystem::path& file) {
  const auto self = ExecutablePath();
  std::error_code ec;
  return !self.empty() && std::filesystem::equivalent(file, self, ec) && !ec;
}

// The build's version shaped like a version resource with a US English, Unicode string table.
pe::VersionInfo OwnVersionInfo() {
  pe::VersionInfo info;
  info.file_version =
      pe::VersionInfo::FileVersion{(build::kVersionMajor << 16) | build::kVersionMinor,
                                   (build::kVersionRelease << 16) | build::kVersionBuild};
  const pe::Translation translation{0x0409, 0x04B0};
  info.translations.push_back(translation);
  const std::string version =
      std::to_string(build::kVersionMajor) + "." + std::to_string(build::kVersionMinor) + "." +
      std::to_string(build::kVersionRelease) + "." + std::to_string(build::kVersionBuild);
  const auto name = ExecutablePath().filename().u8string();
  info.string_tables.push_back({translation.Code(),
                                {{"FileDescription", build::kProductName},
                                 {"FileVersion", version},
                                 {"OriginalFilename", std::string(name.begin(), name.end())},
                                 {"ProductName", build::kProductName},
                                 {"ProductVersion", version}}});
  return info;
}

}  // namespace

std::optional<VersionResource> VersionResource::Load(const std::filesystem::path& file) {
  auto data = std::make_shared<Data>();
  if (IsRunningProgram(file)) {
    data->info = OwnVersionInfo();
  } else if (auto info = pe::ReadVersionInfo(file)) {
    data->info = std::move(*info);
  } else {
    return std::nullopt;
  }
  return VersionResource(std::move(data));
}

std::optional<FileVersionNumbers> VersionResource::FileVersion() const {
  if (!data_->info.file_version) return std::nullopt;
  return FileVersionNumbers{data_->info.file_version->ms, data_->info.file_version->ls};
}

std::vector<VersionTranslation> VersionResource::Translations() const {
  std::vector<VersionTranslation> all;
  for (const auto& t : data_->info.translations) all.push_back({t.language, t.code_page});
  return all;
}

std::optional<std::string> VersionResource::Value(const std::string& code,
                                                  const std::string& key) const {
  return data_->info.Find(code, key);
}

std::string LanguageName(uint16_t language) {
  return pe::LanguageName(language);
}

}  // namespace tessaly::platform
