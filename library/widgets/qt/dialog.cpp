#include "library/widgets/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>
#include <vector>

#include "library/widgets/message_buttons.h"
#include "library/widgets/message_layout.h"
#include "library/widgets/qt/accessible_role.h"
#include "library/widgets/qt/dialog_units.h"
#include "library/widgets/qt/frame_placement.h"
#include "library/widgets/qt/wrapped_text.h"

namespace tessaly {

namespace {

// The message, wrapped at blanks where it can be and anywhere within a word that does not fit.
class MessageText : public QLabel {
 public:
  MessageText(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    LayOutWrappedText(text(), font(), contentsRect().width(), &painter, contentsRect().topLeft());
  }
};

QRect ToQRect(const PixelRect& r) {
  return QRect(r.x, r.y, r.width, r.height);
}

// The standard message window: icon, text and one button per member of the set, placed by the
// shared message layout.
class MessageWindow : public QDialog {
 public:
  MessageWindow(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons,
                QWidget* popupParent)
      : QDialog(popupParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("MessageWindow");
    setModal(true);
    setWindowTitle(type == mtCustom ? QGuiApplication::applicationDisplayName()
                                    : QString::fromStdString(MessageKindCaption(type)));
    setProperty("dlgType", static_cast<int>(type));
    // Announced as a message that wants an answer, not as any window.
    qt::SetAccessibleRole(this, QAccessible::AlertMessage);

    if (type != mtCustom) {
      image_ = new QLabel(this);
      image_->setObjectName("Image");
      image_->setAccessibleName(QString::fromStdString(MessageKindPictureName(type)));
      const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
      const QPixmap picture =
          style()->standardIcon(KindIcon(type), nullptr, this).pixmap(extent, extent);
      image_->setPixmap(picture);
      // A theme may hold no picture as large as the size asked for: the text keeps its gap from
      // the picture shown, not from the size asked.
      icon_size_ = picture.deviceIndependentSize().toSize();
    }
    text_ = new MessageText(message, this);
    text_->setObjectName("Message");

    for (const MessageButton& b : MessageButtonsOf(buttons)) {
      auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
      button->setObjectName(QString::fromLatin1(b.name));
      button->setAutoDefault(true);
      const TModalResult result = b.result;
      if (result != mrNone) {
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
      }
      buttons_.push_back(button);
    }
    if (const auto escape = EscapeMessageButton(buttons)) escape_ = Button(*escape);
    LayOut();
  }

  QPushButton* Button(TMsgDlgBtn kind) const {
    return findChild<QPushButton*>(QString::fromLatin1(MessageButtonOf(kind).name),
                                   Qt::FindDirectChildrenOnly);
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

  // What the shared layout is given for this window.
  MessageMeasures Measures() const {
    MessageMeasures m;
    m.units = AverageCharSize(font());
    if (image_) m.icon = {icon_size_.width(), icon_size_.height()};
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    m.workAreaWidth = s ? s->availableGeometry().width() : 1280;
    for (const QPushButton* button : buttons_) {
      m.captionWidths.push_back(
          button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width());
    }
    m.text = [text = text_](int maxWidth) {
      const QSize size = LayOutWrappedText(text->text(), text->font(), maxWidth);
      return PixelSize{size.width(), size.height()};
    };
    return m;
  }

  void LayOut() {
    const MessageLayout layout = LayOutMessage(Measures());
    if (image_) image_->setGeometry(ToQRect(layout.icon));
    text_->setGeometry(ToQRect(layout.text));
    for (size_t i = 0; i < buttons_.size(); ++i)
      buttons_[i]->setGeometry(ToQRect(layout.buttons[i]));
    setFixedSize(layout.client.width, layout.client.height);
  }

  QLabel* image_ = nullptr;
  QSize icon_size_;
  MessageText* text_ = nullptr;
  std::vector<QPushButton*> buttons_;
  QPushButton* escape_ = nullptr;
};

}  // namespace

void Dialog::ToolkitBeep(unsigned /*kind*/) {
  // The desktop's beep has no kinds.
  QApplication::beep();
}

TModalResult Dialog::ShowMessageDialog(const std::string& AMessageStr, TMsgDlgType ADlgType,
                                       TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                                       const std::string& ACaption, int AHelpContext,
                                       TWindowHandle ACenterInForm) {
  // Parenting the window to the given one keeps it above that window (and frees it if that window
  // goes first); the unique_ptr releases it on every way out.
  QWidget* popupParent = ACenterInForm ? ACenterInForm->window() : nullptr;
  auto window = std::make_unique<MessageWindow>(QString::fromStdString(AMessageStr), ADlgType,
                                                AButtons, popupParent);
  window->setProperty("helpContext", AHelpContext);
  if (!ACaption.empty()) window->setWindowTitle(QString::fromStdString(ACaption));

  // The focused button answers Enter; without one of the usual buttons, the first one.
  if (const auto focused = FocusedMessageButton(AButtons, ADefaultButton)) {
    window->Button(*focused)->setFocus();
  }

  // Placement works on the outer (frame) size.
  PlaceFrame(window.get(), CentredOver(ACenterInForm));

  return window->exec();
}

}  // namespace tessaly
