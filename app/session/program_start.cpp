#include "app/session/program_start.h"

#include <system_error>

#include "app/session/item_catalogue_choice.h"
#include "app/session/viewer_folder.h"
#include "base/text.h"

namespace tessaly::app {

std::filesystem::path CheckedStartFolders(const std::filesystem::path& viewer,
                                          const ProgramOptions& options) {
  if (const std::string problem = ViewerFolderProblem(viewer); !problem.empty())
    throw UsageError(problem);
  if (const std::string problem = GameFolderProblem(options.gameDir); !problem.empty())
    throw UsageError(problem);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(viewer, ec);
  return ec ? viewer : absolute;
}

std::string AbsoluteSaveFolder(const std::string& saveDir) {
  std::error_code ec;
  const std::filesystem::path given = text::Utf8ToPath(saveDir);
  const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  return text::PathToUtf8(ec ? given : absolute);
}

}  // namespace tessaly::app
