#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/core/main_window_layout.h"
#include "app/desktop/core/preset_folder_choice.h"
#include "app/desktop/core/report_pane_lines.h"
#include "app/desktop/core/session_handlers.h"
#include "app/session/catalogue_loader.h"
#include "app/session/debug_session.h"
#include "app/session/debug_view.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace tessaly::app {

// The debugger's one window: the report pane, the button panel with the save-path label, and a
// two-panel status bar. The session logic does the work; this window is its DebugView.
class TFDebug : public QWidget, public DebugView, private HandlerWindow {
  Q_OBJECT

 public:
  // `itemCatalogue`, if any, is read off the window's thread once the start-up checks have passed;
  // the session takes the game's catalogue when it is there.
  explicit TFDebug(SessionEnvironment environment, CatalogueSource itemCatalogue = {},
                   QWidget* parent = nullptr);
  ~TFDebug() override;

  DebugSession& Session() { return *session_; }

  // As if the user had chosen `folder` with "Character Save Path"; false when that button is
  // disabled. For a save folder named on the command line.
  bool UseSaveFolder(const std::string& folder);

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
  QStatusBar* StatusBar1;
  QLabel* StatusPanel0;
  QLabel* StatusPanel1;
  QWidget* pnButtons;
  QLabel* lbSavePath;
  QPushButton* btnClose;
  QPushButton* btnRun;
  QPushButton* btnPath;
  QPlainTextEdit* meDebug;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormShow();
  void ReadItemCatalogue();
  void TakeItemCatalogue();
  void FormClose();
  void btnRunClick();
  void btnPathClick();
  MainWindowLayout CurrentLayout() const;
  void ApplyLayout();
  void ShowSavePath(const MainWindowLayout& layout);
  void FlushLines() override;
  void ShowHandlerError(const std::string& message) override;
  void BeginDroppingInput() override;
  void EndDroppingInput() override;

  std::unique_ptr<DebugSession> session_;
  ReportPaneLines lines_;
  SessionHandlers handlers_{*this};
  QPointer<QWidget> panel_focus_;  // the panel's focused button while the panel is disabled
  bool shown_ = false;
  bool closed_ = false;
  QString save_path_;  // the label's whole text; the label may show it shortened
  int status_text_height_ = 0;  // what the status bar needs for a line of its font
  PresetFolderChoice preset_folder_;
  CatalogueSource catalogue_source_;
  std::unique_ptr<CatalogueLoader> catalogue_;  // last: its thread may still post to the window
};

}  // namespace tessaly::app
