#include "app/desktop/qt/fdebug.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/desktop/core/main_window_layout.h"
#include "app/desktop/core/path_elision.h"
#include "library/widgets/dialog.h"
#include "library/widgets/qt/accessible_role.h"
#include "library/widgets/qt/design_font.h"
#include "library/widgets/qt/frame_placement.h"

namespace tessaly::app {

namespace {

QRect ToQRect(const PixelRect& r) {
  return {r.x, r.y, r.width, r.height};
}

QSize ToQSize(PixelSize s) {
  return {s.width, s.height};
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/desktop/icons/tessaly-debugger-%1.png").arg(size), QSize(size, size));
  return icon;
}

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

TFDebug::TFDebug(SessionEnvironment environment, CatalogueSource itemCatalogue, QWidget* parent)
    : QWidget(parent), catalogue_source_(std::move(itemCatalogue)) {
  setObjectName("FDebug");
  setWindowTitle("Tessaly Debugger");
  // A frame named by its title, as a main window is announced.
  qt::SetAccessibleRole(this, QAccessible::Window);
  setWindowIcon(ProgramIcon());
  setFont(DesignFont("Tahoma", 11, false));

  // The layout was designed in pixels at 96 dots per inch.
  const MainWindowLayout design = LayOutMainWindow(MainWindowClientSize(logicalDpiX()), logicalDpiX());

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(design.statusBar.height);
  StatusPanel0 = new QLabel(StatusBar1);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setFixedWidth(design.statusVersionWidth);
  StatusPanel0->setAlignment(Qt::AlignCenter);
  StatusPanel1 = new QLabel(StatusBar1);
  StatusPanel1->setObjectName("StatusPanel1");
  // A long log path is cut off at the window's edge instead of widening the window.
  StatusPanel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Each panel sits in its own sunken frame, as on a Windows status bar.
  for (QLabel* panel : {StatusPanel0, StatusPanel1})
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StatusBar1->addWidget(StatusPanel0);
  StatusBar1->addWidget(StatusPanel1, 1);
  // The designed 19 pixels leave the panels too little room for a line with its descenders at
  // 96 dpi ("drive_c" read "drive c"): the bar is as high as a panel's text and frame need.
  status_text_height_ = StatusBar1->sizeHint().height();

  pnButtons = new QWidget(this);
  pnButtons->setObjectName("pnButtons");

  save_path_ = QString(28, u' ');
  lbSavePath = new QLabel(save_path_, pnButtons);
  lbSavePath->setObjectName("lbSavePath");

  // Made in tab and visual order, which a screen reader's order follows.
  btnRun = new QPushButton(QIcon(":/desktop/icons/run.png"), "Run Test", pnButtons);
  btnRun->setObjectName("btnRun");

  btnPath = new QPushButton(QIcon(":/desktop/icons/folder.png"), "Character Save Path", pnButtons);
  btnPath->setObjectName("btnPath");

  btnClose = new QPushButton("&Close", pnButtons);
  btnClose->setObjectName("btnClose");
  btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  for (QPushButton* b : {btnRun, btnPath})
    b->setIconSize(QSize(design.buttonPictureSize, design.buttonPictureSize));
  // Enter presses the focused button, as Space does.
  for (QPushButton* b : {btnRun, btnPath, btnClose}) b->setAutoDefault(true);

  meDebug = new QPlainTextEdit(this);
  meDebug->setObjectName("meDebug");
  meDebug->setReadOnly(true);
  meDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
  meDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Read by keyboard as well as by mouse: the caret moves line by line and shows where it is, so
  // a screen reader follows it. No label precedes the pane to name it.
  meDebug->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  meDebug->setAccessibleName(QStringLiteral("Report"));

  // The panel comes before the pane.
  setTabOrder(btnRun, btnPath);
  setTabOrder(btnPath, btnClose);
  setTabOrder(btnClose, meDebug);
  btnRun->setFocus();

  connect(btnRun, &QPushButton::clicked, this, &TFDebug::btnRunClick);
  connect(btnPath, &QPushButton::clicked, this, &TFDebug::btnPathClick);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

  // Client area 849 x 578 at 96 dpi, centred on the screen and inside its work area: smaller
  // where the screen is, never below the least size.
  const QSize minimum = ToQSize(MainWindowMinimumClientSize(logicalDpiX()));
  setMinimumSize(minimum);
  PlaceFrameWithinWorkArea(this, ToQSize(MainWindowClientSize(logicalDpiX())), minimum);
  ApplyLayout();

  session_ = std::make_unique<DebugSession>(*this, std::move(environment));
}

TFDebug::~TFDebug() {
  // A window destroyed without being closed still releases its log writer first.
  if (shown_ && !closed_) FormClose();
}

// --- DebugView -------------------------------------------------------------------------------

void TFDebug::AppendLine(const std::string& line) {
  lines_.Append(line);
}

void TFDebug::FlushLines() {
  if (!lines_.HasUnshown()) return;
  // The pane's own append would put a line after an empty first one into that first block.
  const bool ownBlock = lines_.AnyShown();
  const QString added = QString::fromStdString(lines_.TakeUnshown("\n"));
  QTextCursor end(meDebug->document());
  end.movePosition(QTextCursor::End);
  end.beginEditBlock();
  if (ownBlock) end.insertBlock();
  end.insertText(added);
  end.endEditBlock();
  // The caret follows the last line, so the pane shows it.
  meDebug->setTextCursor(end);
  meDebug->ensureCursorVisible();
}

void TFDebug::ClearLines() {
  lines_.Clear();
  meDebug->clear();
}

std::string TFDebug::WholeText() const {
  return lines_.WholeText();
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
  // Disabling the panel moves the focus out of it; the button that had it gets it back.
  if (!enabled) {
    QWidget* focus = focusWidget();
    if (focus && pnButtons->isAncestorOf(focus)) panel_focus_ = focus;
  }
  pnButtons->setEnabled(enabled);
  if (enabled && panel_focus_) {
    if (panel_focus_->isEnabled()) panel_focus_->setFocus(Qt::OtherFocusReason);
    panel_focus_ = nullptr;
  }
}

void TFDebug::SetSavePathLabel(const std::string& text) {
  save_path_ = QString::fromStdString(text);
  lbSavePath->setToolTip(save_path_);
  ShowSavePath(CurrentLayout());
}

// A path too long for the room left of Close loses folders from its middle, where they tell
// least; the tooltip has it whole.
void TFDebug::ShowSavePath(const MainWindowLayout& layout) {
  const QFontMetrics metrics = lbSavePath->fontMetrics();
  const auto width = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  lbSavePath->setText(QString::fromStdString(
      ElidePathMiddle(save_path_.toStdString(), layout.savePathRoom, width)));
  lbSavePath->move(layout.savePathLabel.x, layout.savePathLabel.y);
  lbSavePath->adjustSize();
  if (lbSavePath->width() > layout.savePathRoom)
    lbSavePath->resize(layout.savePathRoom, lbSavePath->height());
}

MainWindowLayout TFDebug::CurrentLayout() const {
  return LayOutMainWindow({width(), height()}, logicalDpiX(), status_text_height_);
}

void TFDebug::ApplyLayout() {
  const MainWindowLayout layout = CurrentLayout();
  meDebug->setGeometry(ToQRect(layout.pane));
  pnButtons->setGeometry(ToQRect(layout.panel));
  StatusBar1->setFixedHeight(layout.statusBar.height);
  StatusBar1->setGeometry(ToQRect(layout.statusBar));
  btnRun->setGeometry(ToQRect(layout.run));
  btnPath->setGeometry(ToQRect(layout.path));
  btnClose->setGeometry(ToQRect(layout.close));
  ShowSavePath(layout);
}

bool TFDebug::UseSaveFolder(const std::string& folder) {
  if (!btnPath->isEnabled()) return false;
  preset_folder_.ChooseWith(folder, [this] { btnPathClick(); });
  return true;
}

std::optional<std::string> TFDebug::PickFolder(const std::string& title,
                                               const std::string& startFolder) {
  if (preset_folder_.Answer()) return preset_folder_.Answer();
  FlushLines();
  const QString chosen = QFileDialog::getExistingDirectory(this, QString::fromStdString(title),
                                                           QString::fromStdString(startFolder),
                                                           QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

void TFDebug::ProcessPendingEvents() {
  FlushLines();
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
  if (!handlers_.MayClose()) {
    event->ignore();
    return;
  }
  if (shown_ && !closed_) FormClose();
  event->accept();
}

bool TFDebug::eventFilter(QObject* watched, QEvent* event) {
  if (!handlers_.DroppingInput()) return QWidget::eventFilter(watched, event);
  // A request to close counts as input: the window manager's close box as much as Alt+F4.
  const bool mine = watched == static_cast<QObject*>(windowHandle()) || watched == this;
  if (mine && event->type() == QEvent::Close) return true;
  if (IsUserInput(event->type())) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (watched == static_cast<QObject*>(windowHandle()) || (widget && widget->window() == this))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFDebug::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

// --- HandlerWindow ---------------------------------------------------------------------------

void TFDebug::ShowHandlerError(const std::string& message) {
  Dialog::Error(message, true, this);
}

void TFDebug::BeginDroppingInput() {
  qApp->installEventFilter(this);
}

void TFDebug::EndDroppingInput() {
  // Fetches what the window system still holds for us, so the filter sees it too.
  QGuiApplication::sync();
  qApp->removeEventFilter(this);
}

void TFDebug::FormShow() {
  handlers_.RunUser([this] { session_->FormShow(); });
  ReadItemCatalogue();
}

// A slow game folder must not keep the window from painting the report or the user from
// starting a run: the run does not need the names.
void TFDebug::ReadItemCatalogue() {
  if (!catalogue_source_ || session_->Blocked()) return;
  catalogue_ = std::make_unique<CatalogueLoader>(std::move(catalogue_source_), [this] {
    QMetaObject::invokeMethod(this, &TFDebug::TakeItemCatalogue, Qt::QueuedConnection);
  });
}

void TFDebug::TakeItemCatalogue() {
  const game_data::CatalogueChoice* choice = catalogue_->Result();
  if (choice && choice->text) session_->UseItemCatalogue(*choice->text);
}

void TFDebug::FormClose() {
  closed_ = true;
  handlers_.Run([this] { session_->FormClose(); });
}

void TFDebug::btnRunClick() {
  handlers_.RunUser([this] { session_->btnRunClick(); });
}

void TFDebug::btnPathClick() {
  handlers_.RunUser([this] { session_->btnPathClick(); });
}

}  // namespace tessaly::app
