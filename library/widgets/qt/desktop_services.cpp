#include "library/widgets/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>

#include "library/conversion/convert.h"
#include "library/system/win_misc.h"
#include "library/widgets/qt/log_viewer.h"
#include "library/widgets/toolkit_services.h"

namespace tessaly {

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

// The window stays responsive while a console command runs.
void InstallToolkitServices() {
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
