#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/core/main_window_layout.h"
#include "app/desktop/core/preset_folder_choice.h"
#include "app/desktop/core/report_pane_lines.h"
#include "app/desktop/core/session_handlers.h"
#include "app/desktop/win32/control_ids.h"
#include "app/session/catalogue_loader.h"
#include "app/session/debug_session.h"
#include "app/session/debug_view.h"
#include "library/widgets/win32/win32_ui.h"
#include "platform/win32/handle.h"

namespace tessaly::app {

// The debugger's one window on Windows: the report pane, the button panel with the save-path
// label, and a two-panel status bar, in native controls. The session logic does the work; this
// window is its DebugView.
class TFDebug : public DebugView, private HandlerWindow {
 public:
  // `itemCatalogue`, if any, is read off the window's thread once the start-up checks have passed;
  // the session takes the game's catalogue when it is there.
  explicit TFDebug(SessionEnvironment environment, CatalogueSource itemCatalogue = {});
  ~TFDebug() override;
  TFDebug(const TFDebug&) = delete;
  TFDebug& operator=(const TFDebug&) = delete;

  // Shows the window centred on the screen and runs the start-up checks, once.
  void Show(int showCommand);
  // The message loop, until the window is closed; the program's exit code.
  int RunMessageLoop();

  DebugSession& Session() { return *session_; }
  HWND Handle() const { return FDebug; }

  // As if the user had chosen `folder` with "Character Save Path"; false when that button is
  // disabled. For a save folder named on the command line.
  bool UseSaveFolder(const std::string& folder);
  // Clicks "Run Test" once the message loop runs, if it is enabled then.
  void ClickRunWhenReady();
  // The save path label's tooltip: the whole path, however much the label shows.
  std::string SavePathTip();

  // DebugView
  void AppendLine(const std::string& line) override;
  void ClearLines() override;
  std::string WholeText() const override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetRunEnabled(bool enabled) override;
  void SetPathEnabled(bool enabled) override;
  void SetButtonPanelEnabled(bool enabled) override;
  void SetSavePathLabel(const std::string& text) override;
  std::optional<std::string> PickFolder(const std::string& title,
                                        const std::string& startFolder) override;
  void ProcessPendingEvents() override;

  // Components, in the order they are declared on the form.
  HWND FDebug = nullptr;
  HWND StatusBar1 = nullptr;
  HWND pnButtons = nullptr;
  HWND lbSavePath = nullptr;
  HWND btnClose = nullptr;
  HWND btnRun = nullptr;
  HWND btnPath = nullptr;
  HWND meDebug = nullptr;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PaneProc(HWND pane, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                   DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void CreateSavePathTip();
  void UpdateSavePathTip();
  void ApplyDpi(UINT dpi);
  void PlaceOnScreen();
  MainWindowLayout CurrentLayout() const;
  void Layout();
  void ShowSavePath(const MainWindowLayout& layout);
  void UpdateButtonStates();
  void FlushLines() override;
  void ShowHandlerError(const std::string& message) override;
  void BeginDroppingInput() override;
  void EndDroppingInput() override;
  // Keys the window handles itself before the dialog navigation sees them; true when taken.
  bool PreTranslate(const MSG& msg);

  void FormShow();
  void ReadItemCatalogue();
  void TakeItemCatalogue();
  void FormClose();
  void btnRunClick();
  void btnPathClick();
  // Runs `work` on a thread of its own while this thread fills the pane and paints; returns,
  // or throws what `work` threw, once it has ended.
  void RunOffWindowThread(const std::function<void()>& work);
  // True when called on the window's thread; otherwise makes `call` there, waits for it and
  // returns false.
  bool OnWindowThread(const std::function<void()>& call);
  // Makes the call the run's thread waits for, if any.
  void MakeWaitingCall();
  // Takes out of the queue what the user typed and clicked while a handler ran, and the requests
  // to close.
  void DropQueuedInput();

  std::unique_ptr<DebugSession> session_;
  UINT dpi_ = 96;
  win32::UniqueFont font_;
  win32::UniqueIcon runPicture_, pathPicture_, closePicture_;
  HBRUSH paneBrush_ = nullptr;
  HWND savePathTip_ = nullptr;
  std::wstring save_path_ = std::wstring(28, L' ');  // whole; blanks until the session names one

  const DWORD window_thread_;
  // The call the run's thread hands over, and the signs that it waits and that it was made.
  std::mutex call_mutex_;
  const std::function<void()>* call_ = nullptr;
  platform::win32::OwnedHandle call_waiting_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::condition_variable call_made_;
  // The run's thread appends lines while this one takes them into the pane.
  mutable std::mutex lines_mutex_;
  ReportPaneLines lines_;
  SessionHandlers handlers_{*this};
  HCURSOR cursor_before_handler_ = nullptr;

  bool run_enabled_ = true;
  bool path_enabled_ = true;
  bool panel_enabled_ = true;
  HWND panel_focus_ = nullptr;  // the panel's focused button while the panel is disabled
  HWND saved_focus_ = nullptr;  // the focused control while the window is not active

  bool running_off_thread_ = false;
  bool catalogue_start_waiting_ = false;  // to be started once the run has ended
  bool catalogue_waiting_ = false;        // read, to be taken once the run has ended
  bool shown_ = false;
  bool closed_ = false;
  PresetFolderChoice preset_folder_;
  CatalogueSource catalogue_source_;
  std::unique_ptr<CatalogueLoader> catalogue_;
};

}  // namespace tessaly::app
