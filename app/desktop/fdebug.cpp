#include "app/desktop/fdebug.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>
#include <exception>

#include "library/widgets/design_font.h"
#include "library/widgets/dialog.h"

namespace tessaly::app {

namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/desktop/icons/tessaly-debugger-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace

TFDebug::TFDebug(SessionEnvironment environment, QWidget* parent) : QWidget(parent) {
  setObjectName("FDebug");
  setWindowTitle("Tessaly Debugger");
  setWindowIcon(ProgramIcon());
  setFont(DesignFont("Tahoma", 11, false));

  // The layout was designed in pixels at 96 dots per inch.
  const qreal scale = logicalDpiX() / 96.0;
  const auto px = [scale](int v) { return qRound(v * scale); };

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(px(19));
  StatusPanel0 = new QLabel(StatusBar1);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setFixedWidth(px(100));
  StatusPanel0->setAlignment(Qt::AlignCenter);
  StatusPanel1 = new QLabel(StatusBar1);
  StatusPanel1->setObjectName("StatusPanel1");
  // A long log path is cut off at the window's edge instead of widening the window.
  StatusPanel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  StatusBar1->addWidget(StatusPanel0);
  StatusBar1->addWidget(StatusPanel1, 1);

  pnButtons = new QWidget(this);
  pnButtons->setObjectName("pnButtons");
  pnButtons->setFixedHeight(px(47));

  lbSavePath = new QLabel(QString(28, u' '), pnButtons);
  lbSavePath->setObjectName("lbSavePath");
  lbSavePath->move(px(262), px(14));
  lbSavePath->adjustSize();

  btnClose = new QPushButton("&Close", pnButtons);
  btnClose->setObjectName("btnClose");
  btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  btnClose->resize(px(75), px(30));

  btnRun = new QPushButton(QIcon(":/desktop/icons/run.png"), "Run Test", pnButtons);
  btnRun->setObjectName("btnRun");
  btnRun->setGeometry(px(6), px(7), px(91), px(30));

  btnPath = new QPushButton(QIcon(":/desktop/icons/folder.png"), "Character Save Path", pnButtons);
  btnPath->setObjectName("btnPath");
  btnPath->setGeometry(px(112), px(7), px(143), px(30));

  for (QPushButton* b : {btnRun, btnPath}) b->setIconSize(QSize(px(20), px(20)));

  meDebug = new QPlainTextEdit(this);
  meDebug->setObjectName("meDebug");
  meDebug->setReadOnly(true);
  meDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
  meDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* paneArea = new QVBoxLayout;
  paneArea->setContentsMargins(px(3), px(3), px(3), px(3));
  paneArea->addWidget(meDebug);
  layout->addLayout(paneArea, 1);
  layout->addWidget(pnButtons);
  layout->addWidget(StatusBar1);

  // The panel comes before the pane.
  setTabOrder(btnRun, btnPath);
  setTabOrder(btnPath, btnClose);
  setTabOrder(btnClose, meDebug);
  btnRun->setFocus();

  pnButtons->installEventFilter(this);
  connect(btnRun, &QPushButton::clicked, this, &TFDebug::btnRunClick);
  connect(btnPath, &QPushButton::clicked, this, &TFDebug::btnPathClick);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

  // Client area 849 x 578, centred on the screen.
  resize(px(849), px(578));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }

  session_ = std::make_unique<DebugSession>(*this, std::move(environment));
}

TFDebug::~TFDebug() {
  // A window destroyed without being closed still releases its log writer first.
  if (shown_ && !closed_) FormClose();
}

// --- DebugView -------------------------------------------------------------------------------

void TFDebug::AppendLine(const std::string& line) {
  // A text with line breaks becomes several lines of the pane, whichever breaks it uses.
  QString text = QString::fromStdString(line);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  // The pane's own append would put a line after an empty first one into that first block.
  QTextCursor end(meDebug->document());
  end.movePosition(QTextCursor::End);
  if (line_count_ > 0) end.insertBlock();
  end.insertText(text);
  ++line_count_;
  // The caret follows the new line, so the pane shows it.
  meDebug->setTextCursor(end);
  meDebug->ensureCursorVisible();
}

void TFDebug::ClearLines() {
  meDebug->clear();
  line_count_ = 0;
}

std::string TFDebug::WholeText() const {
  std::string text;
  if (line_count_ == 0) return text;
  for (QTextBlock b = meDebug->document()->begin(); b.isValid(); b = b.next()) {
    text += b.text().toStdString();
    text += "\r\n";
  }
  return text;
}

void TFDebug::SetStatusText(int panel, const std::string& text) {
  (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(QString::fromStdString(text));
}

void TFDebug::SetRunEnabled(bool enabled) {
  btnRun->setEnabled(enabled);
}
void TFDebug::SetPathEnabled(bool enabled) {
  btnPath->setEnabled(enabled);
}
void TFDebug::SetButtonPanelEnabled(bool enabled) {
  pnButtons->setEnabled(enabled);
}

void TFDebug::SetSavePathLabel(const std::string& text) {
  lbSavePath->setText(QString::fromStdString(text));
  lbSavePath->adjustSize();
}

bool TFDebug::UseSaveFolder(const std::string& folder) {
  if (!btnPath->isEnabled()) return false;
  preset_folder_ = folder;
  btnPathClick();
  preset_folder_.reset();
  return true;
}

std::optional<std::string> TFDebug::PickFolder(const std::string& title,
                                               const std::string& startFolder) {
  if (preset_folder_) return preset_folder_;
  const QString chosen = QFileDialog::getExistingDirectory(this, QString::fromStdString(title),
                                                           QString::fromStdString(startFolder),
                                                           QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

void TFDebug::ProcessPendingEvents() {
  // Paints and other window work only: a click queued now must not start a second handler
  // inside the running one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- events ----------------------------------------------------------------------------------

void TFDebug::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TFDebug::closeEvent(QCloseEvent* event) {
  // The window manager's close can arrive while a run paints its first lines; the run still
  // needs its log writer, so the window stays until it is done.
  if (busy_) {
    event->ignore();
    return;
  }
  if (shown_ && !closed_) FormClose();
  event->accept();
}

bool TFDebug::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnButtons && event->type() == QEvent::Resize) PlaceCloseButton();
  return QWidget::eventFilter(watched, event);
}

// Close keeps its distance to the right edge, as designed for an 849-pixel-wide window.
void TFDebug::PlaceCloseButton() {
  const qreal scale = logicalDpiX() / 96.0;
  const int rightGap = qRound((849 - 763) * scale);
  btnClose->move(pnButtons->width() - rightGap, qRound(7 * scale));
}

namespace {

// Runs a session handler; what escapes it is shown the way the platform shows an unhandled
// error of an event handler, and the program goes on.
template <typename F>
void Guarded(QWidget* window, bool& busy, F&& handler) {
  busy = true;
  try {
    handler();
  } catch (const std::exception& e) {
    busy = false;
    Dialog::Error(e.what(), true, window);
  }
  busy = false;
}

}  // namespace

void TFDebug::FormShow() {
  Guarded(this, busy_, [this] { session_->FormShow(); });
}

void TFDebug::FormClose() {
  closed_ = true;
  Guarded(this, busy_, [this] { session_->FormClose(); });
}

void TFDebug::btnRunClick() {
  Guarded(this, busy_, [this] { session_->btnRunClick(); });
}

void TFDebug::btnPathClick() {
  Guarded(this, busy_, [this] { session_->btnPathClick(); });
}

}  // namespace tessaly::app
