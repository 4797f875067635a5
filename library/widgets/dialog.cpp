#include "library/widgets/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/errors.h"
#include "library/widgets/frame_placement.h"

namespace tessaly {

namespace {

struct ButtonInfo {
  const char* name;     // object name; the default-button rule compares it
  const char* caption;  // shown text with its accelerator
  TModalResult result;  // mrNone: the button does not close the window
};

// Indexed by TMsgDlgBtn.
constexpr ButtonInfo kButtons[] = {
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll},
    {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
    {"Close", "&Close", mrClose},
};

// Names compared by the default-button rule; Cancel, Ignore and Close have none, so a request for
// them leaves the window's own default focus in place.
const char* DefaultButtonName(TMsgDlgBtn b) {
  switch (b) {
    case mbYes:
      return "YES";
    case mbNo:
      return "NO";
    case mbOK:
      return "OK";
    case mbAbort:
      return "ABORT";
    case mbRetry:
      return "RETRY";
    case mbAll:
      return "ALL";
    case mbNoToAll:
      return "NOTOALL";
    case mbYesToAll:
      return "YESTOALL";
    case mbHelp:
      return "HELP";
    default:
      return nullptr;
  }
}

// The message: wrapped at blanks where it can be and anywhere within a word that does not fit, so
// that no text makes the window wider than half the screen.
class MessageText : public QLabel {
 public:
  MessageText(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override { return Layout(nullptr, MaxWidth()); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    Layout(&painter, contentsRect().width());
  }

 private:
  int MaxWidth() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? std::max(200, s->availableGeometry().width() / 2) : 640;
  }

  // Lays the text out in lines of at most `width` pixels; draws it when given a painter. Returns
  // the size it takes.
  QSize Layout(QPainter* painter, int width) const {
    QString shown = text();
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetrics metrics(font());
    qreal used = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, lines * metrics.lineSpacing()));
      used = std::max(used, line.naturalTextWidth());
      ++lines;
    }
    layout.endLayout();
    if (painter) layout.draw(painter, contentsRect().topLeft());
    return QSize(static_cast<int>(std::ceil(used)), std::max(1, lines) * metrics.lineSpacing());
  }
};

// The standard message window: icon, text and one button per member of the set.
class MessageWindow : public QDialog {
 public:
  MessageWindow(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons,
                QWidget* popupParent)
      : QDialog(popupParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("MessageWindow");
    setModal(true);
    setWindowTitle(KindCaption(type));
    setProperty("dlgType", static_cast<int>(type));

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    const QStyle::StandardPixmap icon = KindIcon(type);
    if (type != mtCustom) {
      auto* image = new QLabel(this);
      image->setObjectName("Image");
      const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
      image->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(extent, extent));
      image->setAlignment(Qt::AlignTop);
      body->addWidget(image);
    }
    auto* text = new MessageText(message, this);
    text->setObjectName("Message");
    body->addWidget(text, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ownDefault = nullptr;
    for (int b = mbYes; b <= mbClose; ++b) {
      const auto kind = static_cast<TMsgDlgBtn>(b);
      if (!buttons.Contains(kind)) continue;
      auto* button = new QPushButton(QString::fromLatin1(kButtons[b].caption), this);
      button->setObjectName(QString::fromLatin1(kButtons[b].name));
      button->setAutoDefault(true);
      const TModalResult result = kButtons[b].result;
      if (result != mrNone) {
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
      }
      row->addWidget(button);
      if (!ownDefault && (kind == mbOK)) ownDefault = button;
    }
    row->addStretch(1);
    // The window's own default focus: OK if there is one, else Yes, else Retry.
    if (!ownDefault) ownDefault = findChild<QPushButton*>("Yes", Qt::FindDirectChildrenOnly);
    if (!ownDefault) ownDefault = findChild<QPushButton*>("Retry", Qt::FindDirectChildrenOnly);
    if (ownDefault) ownDefault->setFocus();

    // Escape answers as Cancel would, else No, else OK, like the standard message window.
    for (const char* name : {"Cancel", "No", "OK"}) {
      escape_ = findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
      if (escape_) break;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(16);
    outer->addLayout(body);
    outer->addLayout(row);
  }

  static QString KindCaption(TMsgDlgType type) {
    switch (type) {
      case mtWarning:
        return QStringLiteral("Warning");
      case mtError:
        return QStringLiteral("Error");
      case mtInformation:
        return QStringLiteral("Information");
      case mtConfirmation:
        return QStringLiteral("Confirm");
      case mtCustom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
  }

  static QStyle::StandardPixmap KindIcon(TMsgDlgType type) {
    switch (type) {
      case mtWarning:
        return QStyle::SP_MessageBoxWarning;
      case mtError:
        return QStyle::SP_MessageBoxCritical;
      case mtInformation:
        return QStyle::SP_MessageBoxInformation;
      case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
      case mtCustom:
        break;
    }
    return QStyle::SP_CustomBase;
  }

 protected:
  void reject() override {
    if (escape_) {
      escape_->click();
    } else {
      done(mrCancel);
    }
  }

  // The close box answers Cancel whatever buttons there are.
  void closeEvent(QCloseEvent* event) override {
    if (isVisible() && result() == mrNone) done(mrCancel);
    event->accept();
  }

 private:
  QPushButton* escape_ = nullptr;
};

void DesktopBeep(unsigned /*kind*/) {
  QApplication::beep();
}

Dialog::BeepFunction g_beep = &DesktopBeep;

}  // namespace

Dialog Dialog::Create() {
  throw ::tessaly::Error(
      "Dialog.Create - Cannot create an instance, class contains static functions only. Usage "
      "Example : s := Dialog.Version");
}

std::string Dialog::Version() {
  return "1.0.1";
}

Dialog::BeepFunction Dialog::SetBeepFunction(BeepFunction f) {
  BeepFunction old = g_beep;
  g_beep = f ? f : &DesktopBeep;
  return old;
}

void Dialog::Beep(unsigned kind) {
  g_beep(kind);
}

void Dialog::Error(const std::string& AMessageStr, bool ADoBeep, QWidget* ACenterInForm) {
  if (ADoBeep) Beep(kSoundError);
  ShowMessageDialog(AMessageStr, mtError, {mbOK}, mbOK, "", 0, ACenterInForm);
}

void Dialog::Information(const std::string& AMessageStr, bool ADoBeep, QWidget* ACenterInForm) {
  if (ADoBeep) Beep(kSoundInformation);
  ShowMessageDialog(AMessageStr, mtInformation, {mbOK}, mbOK, "", 0, ACenterInForm);
}

void Dialog::Warning(const std::string& AMessageStr, bool ADoBeep, QWidget* ACenterInForm) {
  if (ADoBeep) Beep(kSoundWarning);
  ShowMessageDialog(AMessageStr, mtWarning, {mbOK}, mbOK, "", 0, ACenterInForm);
}

bool Dialog::Confirm(const std::string& AMessageStr, bool ADoBeep, bool ADefaultToYes,
                     bool AWarningType, QWidget* ACenterInForm) {
  if (ADoBeep) Beep(kSoundQuestion);
  const TModalResult r =
      ShowMessageDialog(AMessageStr, AWarningType ? mtWarning : mtConfirmation, {mbYes, mbNo},
                        ADefaultToYes ? mbYes : mbNo, "", 0, ACenterInForm);
  return r == mrYes;
}

TModalResult Dialog::Custom(const std::string& AMessageStr, TMsgDlgType ADlgType,
                            TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                            const std::string& ACaption, bool ADoBeep, unsigned ABeepKind,
                            QWidget* ACenterInForm, int AHelpContext) {
  if (ADoBeep) Beep(ABeepKind);
  return ShowMessageDialog(AMessageStr, ADlgType, AButtons, ADefaultButton, ACaption, AHelpContext,
                           ACenterInForm);
}

TModalResult Dialog::ShowMessageDialog(const std::string& AMessageStr, TMsgDlgType ADlgType,
                                       TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                                       const std::string& ACaption, int AHelpContext,
                                       QWidget* ACenterInForm) {
  // Parenting the window to the given one keeps it above that window (and frees it if that window
  // goes first); the unique_ptr releases it on every way out.
  QWidget* popupParent = ACenterInForm ? ACenterInForm->window() : nullptr;
  auto window = std::make_unique<MessageWindow>(QString::fromStdString(AMessageStr), ADlgType,
                                                AButtons, popupParent);
  window->setProperty("helpContext", AHelpContext);
  if (!ACaption.empty()) window->setWindowTitle(QString::fromStdString(ACaption));

  if (AButtons.Contains(ADefaultButton)) {
    if (const char* wanted = DefaultButtonName(ADefaultButton)) {
      for (QObject* child : window->children()) {
        auto* button = qobject_cast<QPushButton*>(child);
        if (button &&
            button->objectName().compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) {
          button->setFocus();
          break;
        }
      }
    }
  }

  // Placement works on the outer (frame) size.
  window->adjustSize();
  PlaceFrame(window.get(), CentredOver(ACenterInForm));

  return window->exec();
}

}  // namespace tessaly
