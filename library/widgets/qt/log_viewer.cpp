#include "library/widgets/qt/log_viewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "library/widgets/qt/design_font.h"
#include "library/widgets/qt/frame_placement.h"

namespace tessaly {

// ---------------------------------------------------------------------------------------------
// TFindDialog

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent, Qt::Dialog) {
  setObjectName("FindDialog1");
  setWindowTitle("Find");
  setModal(false);

  auto* label = new QLabel("Fi&nd what:", this);
  edFindText = new QLineEdit(this);
  edFindText->setObjectName("edFindText");
  label->setBuddy(edFindText);

  auto* direction = new QGroupBox("Direction", this);
  rbUp = new QRadioButton("&Up", direction);
  rbUp->setObjectName("rbUp");
  rbDown = new QRadioButton("&Down", direction);
  rbDown->setObjectName("rbDown");
  rbDown->setChecked(true);
  auto* directionRow = new QHBoxLayout(direction);
  directionRow->addWidget(rbUp);
  directionRow->addWidget(rbDown);

  btnFindNext = new QPushButton("&Find Next", this);
  btnFindNext->setObjectName("btnFindNext");
  btnFindNext->setDefault(true);
  btnFindNext->setEnabled(false);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(edFindText, 0, 1);
  grid->addWidget(btnFindNext, 0, 2);
  grid->addWidget(direction, 1, 1, Qt::AlignRight);
  grid->addWidget(btnCancel, 1, 2, Qt::AlignTop);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(edFindText, &QLineEdit::textChanged, this,
          [this](const QString& t) { btnFindNext->setEnabled(!t.isEmpty()); });
  connect(btnFindNext, &QPushButton::clicked, this, &TFindDialog::Find);
  connect(btnCancel, &QPushButton::clicked, this, &TFindDialog::CloseDialog);
}

QString TFindDialog::FindText() const {
  return edFindText->text();
}
void TFindDialog::SetFindText(const QString& text) {
  edFindText->setText(text);
}
bool TFindDialog::SearchDown() const {
  return rbDown->isChecked();
}

void TFindDialog::SetSearchDown(bool down) {
  (down ? rbDown : rbUp)->setChecked(true);
}

void TFindDialog::CloseDialog() {
  hide();
}

// ---------------------------------------------------------------------------------------------
// TLogViewer

namespace {

QAction* MenuAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys,
                    const char* icon) {
  QAction* action = menu->addAction(QIcon(QString(":/widgets/icons/") + icon), caption);
  action->setObjectName(name);
  action->setShortcut(keys);
  return action;
}

QAction* ToolAction(QToolBar* bar, const char* name, const char* hint, const char* icon) {
  QAction* action = bar->addAction(QIcon(QString(":/widgets/icons/") + icon), hint);
  action->setObjectName(name);
  // A tool tip only: the status bar stays empty.
  action->setToolTip(hint);
  return action;
}

}  // namespace

TLogViewer::TLogViewer() : QMainWindow(nullptr) {
  // No owner window: the viewer stands on its own on the task bar.
  setObjectName("LogViewer");
  setFont(DesignFont("MS Sans Serif", 11, false));
  setWindowIcon(QIcon(":/widgets/icons/find.png"));

  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  File1 = MainMenu1->addMenu("&File");
  File1->setObjectName("File1");
  Exit1 = MenuAction(File1, "Exit1", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X), "exit.png");
  Edit1 = MainMenu1->addMenu("&Edit");
  Edit1->setObjectName("Edit1");
  Copy1 = MenuAction(Edit1, "Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_Insert), "copy.png");
  Search1 = MainMenu1->addMenu("&Search");
  Search1->setObjectName("Search1");
  Find1 = MenuAction(Search1, "Find1", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F), "find.png");
  Font1 = MainMenu1->addMenu("For&mat");
  Font1->setObjectName("Font1");
  WordWrap1 = MenuAction(Font1, "WordWrap1", "&Word Wrap", QKeySequence(Qt::CTRL | Qt::Key_W),
                         "wordwrap.png");
  WordWrap1->setCheckable(true);

  Toolbar = addToolBar("Toolbar");
  Toolbar->setObjectName("Toolbar");
  Toolbar->setMovable(false);
  Toolbar->setIconSize(QSize(16, 16));
  btnCopy = ToolAction(Toolbar, "btnCopy", "Copy Text to Clipboard", "copy.png");
  FindBtn = ToolAction(Toolbar, "FindBtn", "Find Text", "find.png");
  WordWrap2 = ToolAction(Toolbar, "WordWrap2", "Toggle Word Wrapping", "wordwrap.png");
  WordWrap2->setCheckable(true);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  // No label shows above the memo to name it for a screen reader.
  Memo->setAccessibleName(QStringLiteral("Log"));
  Memo->setReadOnly(true);
  // Read-only panes hide the caret by default; the viewer shows where a search continues.
  Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo->setFont(DesignFont("Courier New", 12, true));
  ApplyWordWrap(false);
  Memo->installEventFilter(this);
  setCentralWidget(Memo);

  StatusBar1 = statusBar();
  StatusBar1->setObjectName("StatusBar1");

  FindDialog1 = new TFindDialog(this);

  Bootstrap = new QTimer(this);
  Bootstrap->setObjectName("Bootstrap");
  Bootstrap->setInterval(10);

  connect(Exit1, &QAction::triggered, this, &TLogViewer::Exit1Click);
  connect(Copy1, &QAction::triggered, this, &TLogViewer::Copy1Click);
  connect(btnCopy, &QAction::triggered, this, &TLogViewer::Copy1Click);
  connect(Find1, &QAction::triggered, this, &TLogViewer::Find1Click);
  connect(FindBtn, &QAction::triggered, this, &TLogViewer::Find1Click);
  // The menu item's check mark is the handler's to toggle, as it is for the tool button's
  // clicks; Qt has already toggled a checkable item when it reports the trigger, so the menu
  // only applies the new state.
  connect(WordWrap1, &QAction::triggered, this, [this] { ApplyWordWrap(WordWrap1->isChecked()); });
  connect(WordWrap2, &QAction::triggered, this, &TLogViewer::WordWrap1Click);
  connect(FindDialog1, &TFindDialog::Find, this, &TLogViewer::FindDialog1Find);
  connect(Bootstrap, &QTimer::timeout, this, &TLogViewer::BootstrapTimer);

  // Client area 792 x 546 at 96 dots per inch. It lies below the menu bar, which the desktop the
  // window was designed for draws outside it.
  const qreal scale = logicalDpiX() / 96.0;
  const int menuHeight = MainMenu1->isNativeMenuBar() ? 0 : MainMenu1->sizeHint().height();
  resize(qRound(792 * scale), qRound(546 * scale) + menuHeight);
}

TLogViewer::~TLogViewer() {
  if (modalLoop_) modalLoop_->quit();
}

void TLogViewer::ShowModal(const std::string& caption, const std::vector<std::string>& lines) {
  setWindowTitle(QString::fromStdString(caption));
  SetLines(lines);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();

  setWindowModality(Qt::ApplicationModal);
  if (!placed_) {
    // Opens centred on the screen; later showings keep where the user put it.
    placed_ = true;
    PlaceFrame(this, CentredOnScreen);
  }
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  setWindowModality(Qt::NonModal);
}

void TLogViewer::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) text << QString::fromStdString(line);
  Memo->setUpdatesEnabled(false);
  Memo->clear();
  Memo->setPlainText(text.join('\n'));
  Memo->setUpdatesEnabled(true);
}

QPoint TLogViewer::MemoScreenOrigin() const {
  return Memo->mapToGlobal(QPoint(0, 0));
}

void TLogViewer::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TLogViewer::closeEvent(QCloseEvent* event) {
  FindDialog1->CloseDialog();
  event->accept();
  if (modalLoop_) modalLoop_->quit();
}

void TLogViewer::FormShow() {
  Bootstrap->start();
}

// Shortly after showing: the pane has its size, so the end of the log can be scrolled into view.
void TLogViewer::BootstrapTimer() {
  Bootstrap->stop();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Memo->setFocus();
  QTextCursor end = Memo->textCursor();
  end.movePosition(QTextCursor::End);
  Memo->setTextCursor(end);
  Memo->ensureCursorVisible();
}

void TLogViewer::Exit1Click() {
  close();
}

void TLogViewer::Copy1Click() {
  const QString selected = Memo->textCursor().selectedText();
  if (selected.isEmpty()) return;
  // The selection marks line ends with U+2029; the clipboard gets plain line ends.
  QString text = selected;
  text.replace(QChar::ParagraphSeparator, u'\n');
  QApplication::clipboard()->setText(text);
}

bool TLogViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo) {
    if (event->type() == QEvent::KeyPress && Memo2KeyDown(static_cast<QKeyEvent*>(event)))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TLogViewer::Memo2KeyDown(QKeyEvent* key) {
  if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
    Memo->selectAll();
    return true;
  }
  return false;
}

void TLogViewer::WordWrap1Click() {
  WordWrap1->setChecked(!WordWrap1->isChecked());
  ApplyWordWrap(WordWrap1->isChecked());
}

void TLogViewer::ApplyWordWrap(bool wrap) {
  Memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Wrapped lines never need a horizontal scroll bar.
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void TLogViewer::Find1Click() {
  const QPoint corner = MemoScreenOrigin() + QPoint(20, 20);
  PlaceFrame(FindDialog1, [corner](QSize) { return corner; });
  const int selStart = Memo->textCursor().selectionStart();
  FindDialog1->SetSearchDown(
      search_.Start(Memo->toPlainText().toStdU16String(), selStart, FindDialog1->SearchDown()));
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->activateWindow();
  FindDialog1->edFindText->setFocus();
  FindDialog1->edFindText->selectAll();
}

void TLogViewer::FindDialog1Find() {
  const auto match =
      search_.FindNext(FindDialog1->FindText().toStdU16String(), FindDialog1->SearchDown());
  if (!match) {
    FindDialog1->CloseDialog();
    return;
  }
  SelectInMemo(match->start, match->length);
}

void TLogViewer::SelectInMemo(int start, int length) {
  Memo->setFocus();
  QTextCursor c = Memo->textCursor();
  c.setPosition(start);
  c.setPosition(start + length, QTextCursor::KeepAnchor);
  Memo->setTextCursor(c);
  Memo->ensureCursorVisible();
}

}  // namespace tessaly
