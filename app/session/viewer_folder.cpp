#include "app/session/viewer_folder.h"

#include "base/text.h"

namespace tessaly::app {

std::string ViewerFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  const std::string named = "the viewer folder " + text::PathToUtf8(folder);
  if (status.type() == std::filesystem::file_type::not_found || (ec && !exists(status)))
    return named + " does not exist";
  if (!std::filesystem::is_directory(status)) return named + " is not a folder";
  return {};
}

bool HoldsViewer(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (text::SameIgnoringCase(text::PathToUtf8(it->path().filename()), "Tessaly.exe") &&
        !it->is_directory(ec))
      return true;
  }
  return false;
}

}  // namespace tessaly::app
