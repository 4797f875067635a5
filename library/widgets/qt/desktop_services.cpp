#include "library/widgets/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>

#include "library/core/convert.h"
#include "library/core/files.h"
#include "library/core/win_misc.h"
#include "library/widgets/dialog.h"
#include "library/widgets/qt/log_viewer.h"

namespace tessaly {

TLogViewerHost::TLogViewerHost(Opener opener) : opener_(std::move(opener)) {
  if (!opener_) {
    opener_ = [](const std::string& path) { return Files::ShellOpen(path, "", false); };
  }
}

void TLogViewerHost::ShowInformation(const std::string& message) {
  Dialog::Information(message, false, nullptr);
}

bool TLogViewerHost::OpenWithDesktop(const std::string& path) {
  return opener_(path);
}

void TLogViewerHost::SetBusy(bool busy) {
  if (busy && !busy_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
  } else if (!busy && busy_) {
    QApplication::restoreOverrideCursor();
  }
  busy_ = busy;
}

std::unique_ptr<LogViewerWindow> TLogViewerHost::CreateViewer() {
  return std::make_unique<TLogViewer>();
}

void InstallDesktopServices() {
  static TLogViewerHost host;
  SetLogViewerHost(&host);
  Files::SetErrorDialog([](const std::string& message) { Dialog::Error(message, false, nullptr); });
  // ErrToStr's error dialog, centred on the screen; ExecConsolePipe's plain message box; the
  // window stays responsive while a console command runs.
  WinMisc::SetErrorDialog(
      [](const std::string& message) { Dialog::Error(message, false, nullptr); });
  WinMisc::SetMessageBox([](const std::string& message) {
    Dialog::Custom(message, mtCustom, {mbOK}, mbOK, "", false, 0, nullptr);
  });
  WinMisc::SetProcessMessages([] { QCoreApplication::processEvents(); });
  WinMisc::SetClipboard([](const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  });
  Convert::SetPixelsPerInchSource([] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchX()) : 0;
  });
}

}  // namespace tessaly
