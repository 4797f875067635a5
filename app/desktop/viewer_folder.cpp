#include "app/desktop/viewer_folder.h"

#include <QDir>
#include <QSettings>
#include <QString>

#include "app/session/viewer_folder.h"

namespace tessaly::app {

namespace {

constexpr char kLastViewerFolder[] = "LastViewerFolder";

}  // namespace

std::optional<std::filesystem::path> ChooseViewerFolder(const std::string& given,
                                                        const std::filesystem::path& programFolder,
                                                        const FolderPicker& pick,
                                                        QSettings& settings) {
  if (!given.empty()) return std::filesystem::path(given);
  if (HoldsViewer(programFolder)) return programFolder;

  // Installed apart from the viewer (a menu entry starts it from the install folder, where every
  // check would fail): the user says where the viewer is.
  QString start = settings.value(kLastViewerFolder).toString();
  if (start.isEmpty()) start = QDir::homePath();
  const auto chosen = pick(kViewerFolderTitle, start.toStdString());
  if (!chosen) return std::nullopt;
  settings.setValue(kLastViewerFolder, QString::fromStdString(*chosen));
  settings.sync();
  return std::filesystem::path(*chosen);
}

}  // namespace tessaly::app
