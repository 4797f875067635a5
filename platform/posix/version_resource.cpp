#include "platform/version_resource.h"

#include <system_error>
#include <utility>

#include "base/text.h"
#include "build_version.h"
#include "platform/process_info.h"

// No system function reads version resources here: other files are left to the caller. The
// running program carries none either; its version is the one the build compiled in, shaped like
// a version resource with a US English, Unicode string table.
namespace tessaly::platform {

struct VersionResource::Data {
  FileVersionNumbers version;
  VersionTranslation translation;
  std::string code;  // the translation's string table key
  std::vector<std::pair<std::string, std::string>> strings;
};

namespace {

bool IsRunningProgram(const std::filesystem::path& file) {
  const auto self = ExecutablePath();
  std::error_code ec;
  return !self.empty() && std::filesystem::equivalent(file, self, ec) && !ec;
}

}  // namespace

bool SystemReadsVersionResources() {
  return false;
}

std::optional<VersionResource> VersionResource::Load(const std::filesystem::path& file) {
  if (!IsRunningProgram(file)) return std::nullopt;
  auto data = std::make_shared<Data>();
  data->version = {(build::kVersionMajor << 16) | build::kVersionMinor,
                   (build::kVersionRelease << 16) | build::kVersionBuild};
  data->translation = {0x0409, 0x04B0};
  data->code = "040904B0";
  const std::string version =
      std::to_string(build::kVersionMajor) + "." + std::to_string(build::kVersionMinor) + "." +
      std::to_string(build::kVersionRelease) + "." + std::to_string(build::kVersionBuild);
  const auto name = ExecutablePath().filename().u8string();
  data->strings = {{"FileDescription", build::kProductName},
                   {"FileVersion", version},
                   {"OriginalFilename", std::string(name.begin(), name.end())},
                   {"ProductName", build::kProductName},
                   {"ProductVersion", version}};
  return VersionResource(std::move(data));
}

std::optional<FileVersionNumbers> VersionResource::FileVersion() const {
  return data_->version;
}

std::vector<VersionTranslation> VersionResource::Translations() const {
  return {data_->translation};
}

// Table and key match without regard to case, as the Windows version functions match them.
std::optional<std::string> VersionResource::Value(const std::string& code,
                                                  const std::string& key) const {
  if (!text::EqualIgnoringAsciiCase(code, data_->code)) return std::nullopt;
  for (const auto& [k, v] : data_->strings) {
    if (text::EqualIgnoringAsciiCase(k, key)) return v;
  }
  return std::nullopt;
}

std::optional<std::string> LanguageName(uint16_t) {
  return std::nullopt;
}

}  // namespace tessaly::platform
