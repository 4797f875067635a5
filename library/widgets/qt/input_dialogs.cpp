// The prompts of Dialog: a line of text, a hidden line and a whole number, each in a small
// window laid out in dialog units of its font.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "library/widgets/dialog.h"
#include "library/widgets/edit_spinner.h"
#include "library/widgets/prompt_layout.h"
#include "library/widgets/qt/design_font.h"
#include "library/widgets/qt/dialog_units.h"
#include "library/widgets/qt/frame_placement.h"

namespace tessaly {

namespace {

// Shows every character of a hidden entry as "X", at once.
class XPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 'X';
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QFont CourierNew9() {
  return DesignFont(QStringLiteral("Courier New"), 12, true);
}

class PromptWindow : public QDialog {
 public:
  PromptWindow(const std::string& caption, QWidget* popupParent)
      // A fixed-size dialog frame: a caption and a close box, nothing to minimise or maximise.
      : QDialog(popupParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
        units(AverageCharSize(font())) {
    setObjectName(QStringLiteral("PromptWindow"));
    setModal(true);
    setWindowTitle(QString::fromStdString(caption));
  }

  QLabel* AddPrompt(const std::string& text) {
    prompt = new QLabel(QString::fromStdString(text), this);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    return prompt;
  }

  // The prompt wrapped within maxWidth: its widest line and the height of its lines.
  PixelSize MeasurePrompt(int maxWidth) const {
    const QRect needed = prompt->fontMetrics().boundingRect(QRect(0, 0, maxWidth, 100000),
                                                            Qt::TextWordWrap, prompt->text());
    const int width = std::min(maxWidth, needed.width());
    return {width, std::max(prompt->heightForWidth(width), needed.height())};
  }

  // "Ok" and "Cancel", and every control where the layout puts it.
  void Arrange(const PromptLayout& layout, QWidget* entry) {
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The prompt names the field, for a screen reader as for the eye.
    prompt->setBuddy(entry);
    prompt->setGeometry(ToQRect(layout.prompt));
    entry->setGeometry(ToQRect(layout.entry));
    ok->setGeometry(ToQRect(layout.ok));
    cancel->setGeometry(ToQRect(layout.cancel));
    setFixedSize(layout.client.width, layout.client.height);
  }

  const DialogUnits units;
  QLabel* prompt = nullptr;

 private:
  static QRect ToQRect(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }
};

}  // namespace

bool Dialog::InputTextDialog(const std::string& ACaption, const std::string& APrompt,
                             std::string& AText, TWindowHandle ACenterInForm, bool APassword,
                             int AWidth) {
  auto window =
      std::make_unique<PromptWindow>(ACaption, ACenterInForm ? ACenterInForm->window() : nullptr);
  window->AddPrompt(APrompt);

  auto* entry = new QLineEdit(window.get());
  entry->setObjectName(QStringLiteral("Entry"));
  if (AWidth != 0) {
    entry->setFont(CourierNew9());
  } else {
    entry->setMaxLength(kPromptMaxLength);
  }
  entry->setText(QString::fromStdString(AText));
  if (APassword) {
    auto* style = new XPasswordStyle;
    style->setParent(entry);
    entry->setStyle(style);
    entry->setEchoMode(QLineEdit::Password);
    entry->setFont(CourierNew9());
  }
  entry->selectAll();
  entry->setFocus();

  TextPromptMeasures measures;
  measures.units = window->units;
  measures.prompt = [w = window.get()](int maxWidth) { return w->MeasurePrompt(maxWidth); };
  measures.entryHeight = entry->sizeHint().height();
  measures.givenWidth = AWidth;
  window->Arrange(LayOutTextPrompt(measures), entry);
  PlaceFrame(window.get(), CentredOver(ACenterInForm));

  if (window->exec() != mrOk) return false;
  AText = entry->text().toStdString();
  return true;
}

bool Dialog::InputIntegerDialog(const std::string& ACaption, const std::string& APrompt,
                                int& AValue, int AMinValue, int AMaxValue,
                                TWindowHandle ACenterInForm) {
  auto window = std::make_unique<PromptWindow>(ACaption, nullptr);
  window->AddPrompt(APrompt);

  auto* spinner = new TEditSpinner(window.get());
  spinner->setObjectName(QStringLiteral("Spinner"));
  spinner->setFixedWidth(80);
  spinner->SetMaxChars(kPromptSpinnerMaxChars);
  spinner->SetMin(std::llabs(static_cast<long long>(AMinValue)));
  spinner->SetMax(std::llabs(static_cast<long long>(AMaxValue)));
  spinner->SetValue(std::llabs(static_cast<long long>(AValue)));
  spinner->setFocus();

  IntegerPromptMeasures measures;
  measures.units = window->units;
  measures.prompt = [w = window.get()](int maxWidth) { return w->MeasurePrompt(maxWidth); };
  measures.spinner = {spinner->width(), spinner->height()};
  window->Arrange(LayOutIntegerPrompt(measures), spinner);
  PlaceFrame(window.get(), CentredOver(ACenterInForm));

  if (window->exec() != mrOk) return false;
  // Accepted by the default button, the field may not have been left.
  spinner->PullIntoRange();
  AValue = static_cast<int>(static_cast<std::int32_t>(spinner->Value()));
  return true;
}

}  // namespace tessaly
