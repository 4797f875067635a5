#include "library/widgets/desktop_services.h"

#include "library/files/files.h"
#include "library/system/win_misc.h"
#include "library/widgets/dialog.h"
#include "library/widgets/toolkit_services.h"

namespace tessaly {

TLogViewerHost::TLogViewerHost(Opener opener) : opener_(std::move(opener)) {
  if (!opener_) {
    opener_ = [](const std::string& path) { return Files::ShellOpen(path, "", false); };
  }
}

void TLogViewerHost::ShowInformation(const std::string& message) {
  Dialog::Information(message, false, nullptr);
}

void InstallDesktopServices() {
  static TLogViewerHost host;
  SetLogViewerHost(&host);
  Files::SetErrorDialog([](const std::string& message) { Dialog::Error(message, false, nullptr); });
  // ErrToStr's error dialog, centred on the screen; ExecConsolePipe's plain message box.
  WinMisc::SetErrorDialog(
      [](const std::string& message) { Dialog::Error(message, false, nullptr); });
  WinMisc::SetMessageBox([](const std::string& message) {
    Dialog::Custom(message, mtCustom, {mbOK}, mbOK, "", false, 0, nullptr);
  });
  InstallToolkitServices();
}

}  // namespace tessaly
