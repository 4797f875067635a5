#include "library/widgets/qt/design_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace tessaly {

namespace {

// The desktop's fixed-pitch font is not always one (some monospace faces carry wide glyphs that
// make Qt take them for proportional); then the first installed family that is fixed-pitch.
QFont FixedPitchFallback() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QFontInfo(font).fixedPitch()) return font;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    font.setFamily(family);
    if (QFontInfo(font).fixedPitch()) return font;
  }
  return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

}  // namespace

QFont DesignFont(const QString& family, int pixelHeightAt96Dpi, bool fixedPitch) {
  QFont font;
  if (QFontDatabase::hasFamily(family)) {
    font.setFamily(family);
  } else {
    font =
        fixedPitch ? FixedPitchFallback() : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }
  font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
  font.setFixedPitch(fixedPitch);
  font.setPointSizeF(pixelHeightAt96Dpi * 72.0 / 96.0);
  return font;
}

}  // namespace tessaly
