#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/qt/fdebug.h"
#include "app/desktop/qt/viewer_choice.h"
#include "app/session/exit_codes.h"
#include "app/session/item_catalogue_choice.h"
#include "app/session/program_options.h"
#include "app/session/program_start.h"
#include "app/session/viewer_folder.h"
#include "library/files/files.h"
#include "library/system/win_misc.h"
#include "library/widgets/desktop_services.h"
#include "library/widgets/dialog.h"
#include "platform/command_line.h"
#include "platform/process_info.h"

namespace {

// The last viewer folder chosen, in the desktop's settings
// ($XDG_CONFIG_HOME/tessaly-debugger/tessaly-debugger.conf).
class SettingsFolder : public tessaly::app::RememberedFolder {
 public:
  std::string Load() const override { return settings_.value(kKey).toString().toStdString(); }
  void Save(const std::string& folder) override {
    settings_.setValue(kKey, QString::fromStdString(folder));
    settings_.sync();
  }

 private:
  static constexpr char kKey[] = "LastViewerFolder";
  mutable QSettings settings_{QSettings::NativeFormat, QSettings::UserScope, "tessaly-debugger",
                              "tessaly-debugger"};
};

std::vector<std::string> Utf8Arguments(const QStringList& args) {
  std::vector<std::string> out;
  for (const QString& a : args) out.push_back(a.toStdString());
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string programName = "tessaly-debugger";
  // Saved before Qt takes its own options out of argv.
  tessaly::WinMisc::SetProgramArguments(tessaly::platform::CommandLineArguments(argc, argv));
  using tessaly::app::Program;
  tessaly::app::ProgramOptions options;

  // Help and version need no display: answer them before Qt looks for one. Qt's own options
  // (-platform, -style, ...) are known only once the application exists, so a first parse that
  // fails is not yet an error.
  QStringList rawArgs;
  for (int i = 1; i < argc; ++i) rawArgs << QString::fromLocal8Bit(argv[i]);
  try {
    options = tessaly::app::ParseProgramOptions(Program::Desktop, Utf8Arguments(rawArgs));
  } catch (const tessaly::app::UsageError&) {
  }
  if (options.help) {
    std::cout << tessaly::app::ProgramUsage(Program::Desktop, programName);
    return tessaly::app::kExitOk;
  }
  if (options.version) {
    std::cout << programName << ' ' << tessaly::Files::VersionStr("", true) << '\n';
    return tessaly::app::kExitOk;
  }

  QApplication app(argc, argv);
  // The application's title (message boxes of the custom kind show it). Set as its name, not as
  // its display name: Qt appends a display name to every window title on X11, and the windows'
  // titles are to read exactly as given.
  QApplication::setApplicationName("Tessaly Debugger");
  QApplication::setDesktopFileName("tessaly-debugger");
  tessaly::InstallDesktopServices();

  try {
    options = tessaly::app::ParseProgramOptions(Program::Desktop,
                                                Utf8Arguments(QApplication::arguments().mid(1)));
  } catch (const tessaly::app::UsageError& e) {
    std::cerr << tessaly::app::UsageErrorText(programName, e);
    return tessaly::app::kExitUsage;
  }

  const std::filesystem::path programPath = tessaly::platform::ExecutablePath();
  SettingsFolder lastViewer;
  const auto chosenViewer = tessaly::app::ChooseViewerFolderInWindows(
      options.viewerDir, programPath.parent_path(), lastViewer, QDir::homePath().toStdString());
  // the user cancelled the choice of the viewer's folder
  if (!chosenViewer) return tessaly::app::kExitOk;
  std::filesystem::path viewer;
  try {
    viewer = tessaly::app::CheckedStartFolders(*chosenViewer, options);
  } catch (const tessaly::app::UsageError& e) {
    std::cerr << tessaly::app::ProgramMessage(programName, e.what());
    std::string sentence = e.what();
    sentence[0] = 'T';  // a sentence of its own in the dialog
    tessaly::Dialog::Error(sentence + ".", true, nullptr);
    return tessaly::app::kExitUsage;
  }

  // The game's files are read once the window shows: a slow game folder holds up nothing else.
  tessaly::app::TFDebug window(
      tessaly::app::SessionEnvironment{viewer, programPath, !options.saveDir.empty()},
      [gameDir = options.gameDir, viewer] {
        return tessaly::app::ChooseItemCatalogue(gameDir, viewer);
      });
  window.show();  // runs the start-up checks
  if (!options.saveDir.empty())
    window.UseSaveFolder(tessaly::app::AbsoluteSaveFolder(options.saveDir));
  if (options.run && window.btnRun->isEnabled())
    QTimer::singleShot(0, window.btnRun, &QAbstractButton::click);
  return QApplication::exec();
}
