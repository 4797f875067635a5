#include "library/widgets/desktop_services.h"

#include <windows.h>

#include "library/conversion/convert.h"
#include "library/system/win_misc.h"
#include "library/widgets/toolkit_services.h"
#include "library/widgets/win32/log_viewer.h"
#include "library/widgets/win32/win32_ui.h"
#include "platform/desktop_windows.h"

namespace tessaly {

namespace {

// Shown normally, as SW_SHOWNORMAL.
constexpr uint32_t kShowNormal = 1;

}  // namespace

// A log no program is associated with goes to Notepad; whether Notepad started is not reported.
bool TLogViewerHost::OpenWithDesktop(const std::string& path) {
  if (opener_(path)) return true;
  uint32_t error = 0;
  WinMisc::Execute("notepad", error, "", path, false, kShowNormal);
  return true;
}

void TLogViewerHost::SetBusy(bool busy) {
  if (busy && !busy_) {
    SetCursor(win32::SystemCursor(IDC_WAIT));
    platform::ProcessPendingMessages();
  } else if (!busy && busy_) {
    SetCursor(win32::SystemCursor(IDC_ARROW));
  }
  busy_ = busy;
}

std::unique_ptr<LogViewerWindow> TLogViewerHost::CreateViewer() {
  return std::make_unique<TLogViewer>();
}

// The clipboard needs nothing: WinMisc::CopyToClipboard writes the system's own.
void InstallToolkitServices() {
  WinMisc::SetProcessMessages(&platform::ProcessPendingMessages);
  Convert::SetPixelsPerInchSource([] { return static_cast<int>(win32::WindowDpi(nullptr)); });
}

}  // namespace tessaly
