#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QString>
#include <string>
#include <vector>

#include "library/logging/log_writer.h"
#include "library/widgets/log_search.h"

class QAction;
class QEventLoop;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace tessaly {

// The modeless find dialog of the log viewer: a search text, Find Next and a direction; no
// match-case or whole-word options (the search ignores case for ASCII letters only).
class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* parent);

  QString FindText() const;
  void SetFindText(const QString& text);
  bool SearchDown() const;
  void SetSearchDown(bool down);
  // Hides the dialog; what it holds stays for the next opening.
  void CloseDialog();

  QLineEdit* edFindText;
  QPushButton* btnFindNext;
  QPushButton* btnCancel;
  QRadioButton* rbUp;
  QRadioButton* rbDown;

 signals:
  // The user asked for the next occurrence.
  void Find();
};

// A read-only window showing a log's lines, with copy, find and word wrap. Top-level with no
// owner window. A log writer makes one on first need and shows it modally (ShowModal); it can
// also be shown like any window.
class TLogViewer : public QMainWindow, public LogViewerWindow {
  Q_OBJECT

 public:
  TLogViewer();
  ~TLogViewer() override;

  // LogViewerWindow: fills the pane, shows the window modally and returns once it is closed.
  void ShowModal(const std::string& caption, const std::vector<std::string>& lines) override;
  // Replaces the pane's lines.
  void SetLines(const std::vector<std::string>& lines);

  // The memo's top-left corner in screen coordinates.
  QPoint MemoScreenOrigin() const;

  // Menus and tool bar.
  QMenu* File1;
  QAction* Exit1;
  QMenu* Edit1;
  QAction* Copy1;
  QMenu* Search1;
  QAction* Find1;
  QMenu* Font1;
  QAction* WordWrap1;
  QToolBar* Toolbar;
  QAction* btnCopy;
  QAction* FindBtn;
  QAction* WordWrap2;

  QPlainTextEdit* Memo;
  QStatusBar* StatusBar1;
  TFindDialog* FindDialog1;
  QTimer* Bootstrap;

 public slots:
  void Exit1Click();
  void Copy1Click();
  void WordWrap1Click();
  void Find1Click();
  void FindDialog1Find();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void BootstrapTimer();
  // Ctrl+A selects everything; true when the key was consumed.
  bool Memo2KeyDown(QKeyEvent* key);
  void ApplyWordWrap(bool wrap);
  void SelectInMemo(int start, int length);

  TLogSearch search_;

  QEventLoop* modalLoop_ = nullptr;
  bool placed_ = false;
};

}  // namespace tessaly
