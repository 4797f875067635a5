// Files: file type associations. The desktop's own store is the platform's business; the
// extension's rules and the fallback descriptions are the same everywhere.
#include <string>

#include "base/errors.h"
#include "base/text.h"
#include "library/files/files.h"
#include "platform/file_associations.h"
#include "platform/paths.h"

namespace tessaly {
namespace {

// The name from its last dot on, within its last path part; empty without a dot.
std::string ExtensionOf(const std::string& name) {
  const std::string delimiters = platform::PathDelimiter() == '\\' ? "\\/:" : "/";
  const size_t last = name.find_last_of(delimiters);
  const size_t start = last == std::string::npos ? 0 : last + 1;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) return {};
  return name.substr(dot);
}

// A usable extension has a character after its dot.
std::string UsableExtensionOf(const std::string& name) {
  std::string extension = ExtensionOf(name);
  return extension.size() < 2 ? std::string() : extension;
}

// Runs a writing step, passing its error on behind the operation's name.
template <typename Step>
auto Writing(const char* operation, Step step) {
  try {
    return step();
  } catch (const Error& e) {
    throw Error(std::string("Files.") + operation + "() - " + e.what());
  }
}

}  // namespace

bool Files::Associate(const std::string& AFileOrExtName, const std::string& AExecuteWith,
                      const std::string& ADescription, int32_t AIconIndex, bool ANotifyWindows) {
  const std::string extension = UsableExtensionOf(AFileOrExtName);
  if (extension.empty()) return false;
  Writing("Associate", [&] {
    return platform::WriteAssociation(extension, AExecuteWith,
                                      std::string(text::TrimControls(ADescription)), AIconIndex);
  });
  if (ANotifyWindows) platform::NotifyAssociationsChanged();
  return true;
}

bool Files::DeAssociate(const std::string& AFileOrExtName, bool ANotifyWindows) {
  const std::string extension = UsableExtensionOf(AFileOrExtName);
  if (extension.empty()) return false;
  if (!Writing("DeAssociate", [&] { return platform::RemoveOpenCommand(extension); })) return false;
  if (ANotifyWindows) platform::NotifyAssociationsChanged();
  return true;
}

std::string Files::AssociatedApplication(const std::string& AFileName) {
  const std::string extension = UsableExtensionOf(AFileName);
  return extension.empty() ? std::string() : platform::OpenCommand(extension);
}

std::string Files::AssociatedDescription(const std::string& AFileName) {
  const std::string extension = UsableExtensionOf(AFileName);
  if (!extension.empty()) {
    if (const auto type = platform::LookUpFileType(extension)) {
      if (!type->name.empty() && type->description) return *type->description;
      return type->name;
    }
  }
  std::string fallback(text::TrimControls(text::UpperAscii(ExtensionOf(AFileName)) + " File"));
  if (!fallback.empty() && fallback[0] == '.')
    fallback = std::string(text::TrimControls(std::string_view(fallback).substr(1)));
  return fallback;
}

std::string Files::FileTypeName(const std::string& AFileName) {
  return AssociatedDescription(AFileName);
}

}  // namespace tessaly
