#include "library/files/files.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "library/formats/pe_version.h"
#include "library/formats/windows_languages.h"
#include "platform/file_in_use.h"
#include "platform/file_search.h"
#include "platform/message_box.h"
#include "platform/process_info.h"
#include "platform/shell_open.h"
#include "platform/user_language.h"
#include "platform/version_resource.h"

namespace tessaly {
namespace {

constexpr char kDelimiter = static_cast<char>(std::filesystem::path::preferred_separator);

constexpr const char* kVersionKeys[] = {"Comments",        "CompanyName",      "FileDescription",
                                        "FileVersion",     "InternalName",     "LegalCopyright",
                                        "LegalTrademarks", "OriginalFilename", "ProductName",
                                        "ProductVersion",  "PrivateBuild",     "SpecialBuild"};

std::mutex& DialogMutex() {
  static std::mutex m;
  return m;
}

Files::ErrorDialog& InstalledDialog() {
  static Files::ErrorDialog dialog;
  return dialog;
}

// A file's version resource: through the system where it reads them, else out of the file itself,
// read as a Windows executable.
class FileVersionInfo {
 public:
  static std::optional<FileVersionInfo> Load(const std::filesystem::path& file) {
    if (auto resource = platform::VersionResource::Load(file)) {
      return FileVersionInfo(std::move(*resource));
    }
    if (platform::SystemReadsVersionResources()) return std::nullopt;
    const auto user = windows_language::FromLocaleName(platform::UserLocaleName());
    if (auto info = pe::ReadVersionInfo(file, user)) return FileVersionInfo(std::move(*info));
    return std::nullopt;
  }

  std::optional<platform::FileVersionNumbers> FileVersion() const {
    if (const auto* system = std::get_if<platform::VersionResource>(&source_)) {
      return system->FileVersion();
    }
    const auto& fixed = std::get<pe::VersionInfo>(source_).file_version;
    if (!fixed) return std::nullopt;
    return platform::FileVersionNumbers{fixed->ms, fixed->ls};
  }

  std::vector<pe::Translation> Translations() const {
    if (const auto* system = std::get_if<platform::VersionResource>(&source_)) {
      std::vector<pe::Translation> all;
      for (const auto& t : system->Translations()) all.push_back({t.language, t.codePage});
      return all;
    }
    return std::get<pe::VersionInfo>(source_).translations;
  }

  std::optional<std::string> Value(const std::string& code, const std::string& key) const {
    if (const auto* system = std::get_if<platform::VersionResource>(&source_)) {
      return system->Value(code, key);
    }
    return std::get<pe::VersionInfo>(source_).Find(code, key);
  }

 private:
  explicit FileVersionInfo(platform::VersionResource system) : source_(std::move(system)) {}
  explicit FileVersionInfo(pe::VersionInfo parsed) : source_(std::move(parsed)) {}

  std::variant<platform::VersionResource, pe::VersionInfo> source_;
};

// The version resource of the file a caller names: an empty name is the running program; a name
// that trims to nothing names no file.
std::optional<FileVersionInfo> VersionInfoOf(const std::string& fileName) {
  if (fileName.empty()) return FileVersionInfo::Load(platform::ExecutablePath());
  const std::string file(text::TrimControls(fileName));
  if (file.empty()) return std::nullopt;
  return FileVersionInfo::Load(text::Utf8ToPath(file));
}

// The system's name for a language where it has names of its own, else Windows' English one.
std::string LanguageName(uint16_t language) {
  if (auto name = platform::LanguageName(language)) return std::move(*name);
  return pe::LanguageName(language);
}

}  // namespace

Files Files::Create() {
  throw Error(
      "Files.Create - Cannot create an instance, class contains static functions only. "
      "Usage Example : i := Files.Size('C:\\Test.txt')");
}

std::string Files::Version() {
  return "1.0.1";
}

std::string Files::ApplicationPath() {
  const auto exe = platform::ExecutablePath();
  if (exe.empty()) return {};
  std::string folder = text::PathToUtf8(exe.parent_path());
  if (folder.empty() || folder.back() != kDelimiter) folder += kDelimiter;
  return folder;
}

std::string Files::SelfPath() {
  std::string folder = ApplicationPath();
  if (!folder.empty() && folder.back() != kDelimiter) folder += kDelimiter;
  return folder;
}

std::string Files::SelfName() {
  return text::PathToUtf8(platform::ExecutablePath().filename());
}

int32_t Files::Size(const std::string& AFileName) {
  const auto found = platform::FindFirstMatch(AFileName);
  if (!found) return -1;
  constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(found->size > kMax ? kMax : found->size);
}

TDateTime Files::Time(const std::string& AFileName) {
  const auto found = platform::FindFirstMatch(AFileName);
  if (!found || !found->write_time) return 0;
  const auto& t = *found->write_time;
  return EncodeDateTime({{t.year, static_cast<int>(t.month), static_cast<int>(t.day)},
                         {t.hour, t.minute, t.second, 0}});
}

bool Files::IsOpen(const std::string& AFileName) {
  return !AFileName.empty() && platform::FileInUse(text::Utf8ToPath(AFileName));
}

bool Files::ShellOpen(const std::string& AFileName, const std::string& AParameters,
                      bool AShowErrorDialog) {
  const auto result = platform::ShellOpen(AFileName, AParameters);
  if (!result.accepted && AShowErrorDialog) {
    ErrorDialog dialog;
    {
      std::lock_guard lock(DialogMutex());
      dialog = InstalledDialog();
    }
    if (dialog) {
      dialog(result.error);
    } else {
      platform::ShowMessageBox("Error", result.error, true);
    }
  }
  return result.accepted;
}

void Files::SetErrorDialog(ErrorDialog dialog) {
  std::lock_guard lock(DialogMutex());
  InstalledDialog() = std::move(dialog);
}

std::string Files::VersionStr(const std::string& AFileName, bool AWithBuild) {
  const auto resource = VersionInfoOf(AFileName);
  const auto version = resource ? resource->FileVersion() : std::nullopt;
  if (!version) return {};
  const auto [ms, ls] = *version;
  const std::string head =
      std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16);
  const std::string build = std::to_string(ls & 0xFFFF);
  return AWithBuild ? head + " (Build " + build + ")" : head + "." + build;
}

int64_t Files::VersionInt(const std::string& AFileName) {
  const auto resource = VersionInfoOf(AFileName);
  const auto version = resource ? resource->FileVersion() : std::nullopt;
  if (!version) return -1;
  // The four 16-bit parts side by side; a major of 32768 or more wraps to a negative number,
  // as the signed result type dictates.
  const uint64_t packed = (uint64_t{version->ms} << 32) | version->ls;
  return static_cast<int64_t>(packed);
}

void Files::VersionList(std::vector<std::string>& AList, const std::string& AFileName) {
  AList.clear();
  const auto resource = VersionInfoOf(AFileName);
  if (!resource) return;
  const auto translations = resource->Translations();
  if (translations.empty()) return;
  const auto* translation = &translations.front();
  const std::string code = translation->Code();
  for (const char* key : kVersionKeys) {
    AList.push_back(std::string(key) + "=" + resource->Value(code, key).value_or(""));
  }
  AList.push_back("Language=" + LanguageName(translation->language) + "(" + code + ")");
}

}  // namespace tessaly
