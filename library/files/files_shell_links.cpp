// Files: shortcuts, file owners and alternate data streams.
#include <cstdint>
#include <span>
#include <string>

#include "base/errors.h"
#include "library/files/files.h"
#include "library/formats/shell_link_format.h"
#include "library/system/string_buffer.h"
#include "platform/file_owner.h"
#include "platform/file_streams.h"
#include "platform/paths.h"
#include "platform/shortcut.h"

namespace tessaly {
namespace {

constexpr int32_t kNameChars = 255;

std::string Delimiters() {
  return platform::PathDelimiter() == '\\' ? "\\/:" : "/";
}

// The name without its extension (the part from the last dot of its last path part).
std::string WithoutExtension(const std::string& name) {
  const size_t last = name.find_last_of(Delimiters());
  const size_t start = last == std::string::npos ? 0 : last + 1;
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot < start ? name : name.substr(0, dot);
}

// The folder part of a path, with its final delimiter.
std::string FolderOf(const std::string& path) {
  const size_t last = path.find_last_of(Delimiters());
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

}  // namespace

void Files::CreateShortCut(const std::string& ADestFolder, const std::string& AExeFile,
                           const std::string& AShortcutName, const std::string& AArguments) {
  platform::WriteShortcut(ADestFolder + AShortcutName, AExeFile, AArguments, FolderOf(AExeFile));
}

std::string Files::ShortCutTarget(const std::string& ALnkFileName) {
  if (ALnkFileName.empty()) return {};
  const std::string base = WithoutExtension(ALnkFileName);
  // Where the desktop does not read shell links, one brought over from Windows still shows where
  // it points; it comes before the desktop's own shortcut of the same name.
  if (const auto bytes = platform::ShellLinkBytes(base)) {
    const auto link = lnk::ParseShellLink(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (link && !link->target.empty()) return link->target;
  }
  return platform::ShortcutTarget(base);
}

std::string Files::Owner(const std::string& AFilename) {
  // Two buffers of 255 characters and a terminating zero each, handed to the system.
  const std::string blanks(kNameChars, ' ');
  TStringBuffer account(blanks), domain(blanks);
  const auto result =
      platform::FileOwner(AFilename, reinterpret_cast<char16_t*>(account.Address()),
                          reinterpret_cast<char16_t*>(domain.Address()), kNameChars + 1);
  switch (result.status) {
    case platform::FileOwnerResult::Status::kMissing:
      return {};
    case platform::FileOwnerResult::Status::kFailed:
      throw IoError(result.error, "System Error.  Code: " + std::to_string(result.error) + ".\r\n" +
                                      result.error_text);
    case platform::FileOwnerResult::Status::kFound:
      break;
  }
  return domain.ToString() + "\\" + account.ToString();
}

void Files::ADSFileNames(const std::string& AFileName, std::vector<StreamEntry>& AList) {
  AList.clear();
  if (AFileName.empty()) return;
  for (const auto& stream : platform::NamedStreams(AFileName)) {
    AList.push_back({AFileName + ":" + stream.name, static_cast<uint32_t>(stream.size)});
  }
}

}  // namespace tessaly
