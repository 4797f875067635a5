#include "library/widgets/edit_spinner.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QResizeEvent>
#include <QToolButton>

#include "library/widgets/spinner_edit_model.h"

namespace tessaly {

namespace {

// Picture `index` of `count` laid side by side in one bitmap.
QPixmap GlyphPart(const QPixmap& glyphs, int count, int index) {
  if (count <= 1 || glyphs.isNull()) return glyphs;
  const int width = glyphs.width() / count;
  return glyphs.copy(index * width, 0, width, glyphs.height());
}

// The pictures' black is the button text: drawn in the palette's colour so that the arrows stay
// visible on a dark theme.
QPixmap Tinted(const QPixmap& glyph, const QColor& text) {
  QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0 && (line[x] & 0xFFFFFF) == 0)
        line[x] = qRgba(text.red(), text.green(), text.blue(), qAlpha(line[x]));
  }
  return QPixmap::fromImage(image);
}

// Shows the button's pictures (kept in its properties) in its palette's text colours; the
// disabled picture, or the only one, in the disabled text colour.
void ShowGlyph(QToolButton* button) {
  const QPixmap glyphs = button->property("Glyphs").value<QPixmap>();
  const int count = button->property("NumGlyphs").toInt();
  const QPalette& palette = button->palette();
  const QPixmap normal = GlyphPart(glyphs, count, 0);
  const QPixmap disabled = count >= 2 ? GlyphPart(glyphs, count, 1) : normal;
  QIcon icon(Tinted(normal, palette.color(QPalette::Active, QPalette::ButtonText)));
  icon.addPixmap(Tinted(disabled, palette.color(QPalette::Disabled, QPalette::ButtonText)),
                 QIcon::Disabled);
  button->setIcon(icon);
  button->setIconSize(normal.size());
}

void SetGlyph(QToolButton* button, const QPixmap& glyphs, int count) {
  button->setProperty("Glyphs", glyphs);
  button->setProperty("NumGlyphs", count);
  ShowGlyph(button);
}

// Paints the pictures again when the theme's colours change.
class GlyphColours : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) ShowGlyph(static_cast<QToolButton*>(watched));
    return false;
  }
};

QToolButton* MakeStepButton(QWidget* panel, const char* name, const char* hint, int tag,
                            const char* picture) {
  auto* button = new QToolButton(panel);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(QLatin1String(hint));
  button->setProperty("Tag", tag);
  button->setAutoRaise(true);
  // The edit keeps the focus while its buttons are used.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRepeat(true);
  SetGlyph(button, QPixmap(QLatin1String(picture)), 1);
  button->installEventFilter(new GlyphColours(button));
  return button;
}

}  // namespace

TSpinButtons::TSpinButtons(TEditSpinner* AOwner) : QWidget(AOwner), owner_(AOwner) {
  setObjectName(QStringLiteral("SpinButtons"));
  FButtonInc = MakeStepButton(this, "ButtonInc", "Increment", +1, ":/widgets/icons/spin_inc.xpm");
  FButtonDec = MakeStepButton(this, "ButtonDec", "Decrement", -1, ":/widgets/icons/spin_dec.xpm");
  connect(FButtonInc, &QToolButton::clicked, this, [this] { SpinClick(FButtonInc); });
  connect(FButtonDec, &QToolButton::clicked, this, [this] { SpinClick(FButtonDec); });
  setCursor(Qt::ArrowCursor);
  FitToOwner();
}

void TSpinButtons::FitToOwner() {
  const int height = owner_->height();
  const int width = height * 3 / 4;
  setGeometry(owner_->width() - width, 0, width, height);
  const int buttonHeight = height / 2 - 1;
  FButtonInc->setGeometry(0, 0, width, buttonHeight);
  FButtonDec->setGeometry(0, height - buttonHeight, width, buttonHeight);
  // The text stays clear of the buttons.
  owner_->setTextMargins(0, 0, width, 0);
}

void TSpinButtons::SpinClick(QToolButton* Sender) {
  owner_->SpinClick(Sender->property("Tag").toInt());
}

TEditSpinner::TEditSpinner(QWidget* AOwner)
    : TEditInteger(std::make_unique<SpinnerEditModel>(), AOwner) {
  spin_buttons_ = std::make_unique<TSpinButtons>(this);
  glyph_increment_ = QPixmap(QStringLiteral(":/widgets/icons/spin_inc.xpm"));
  glyph_decrement_ = QPixmap(QStringLiteral(":/widgets/icons/spin_dec.xpm"));
  setFixedWidth(61);
  spin_buttons_->FitToOwner();
}

void TEditSpinner::ShowGlyphs() {
  const std::pair<QToolButton*, const QPixmap*> buttons[] = {
      {spin_buttons_->ButtonInc(), &glyph_increment_},
      {spin_buttons_->ButtonDec(), &glyph_decrement_}};
  for (const auto& [button, glyphs] : buttons) SetGlyph(button, *glyphs, glyph_num_);
}

void TEditSpinner::FitWidth(int maxChars) {
  TEditInteger::FitWidth(maxChars);
  // Room for the buttons.
  setFixedWidth(height() * 3 / 4 + width() + 2);
}

}  // namespace tessaly
