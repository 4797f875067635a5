#include "library/widgets/design_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace tessaly {

namespace {

// Some "mono" families (Noto Sans Mono among them) hold a few wide glyphs and do not match as
// fixed pitch; the first family that does takes their place.
bool MatchesFixedPitch(const QString& family) {
  return QFontInfo(QFont(family)).fixedPitch();
}

QString FixedPitchFamily() {
  const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  if (MatchesFixedPitch(system)) return system;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isFixedPitch(family) && MatchesFixedPitch(family)) return family;
  }
  return system;
}

}  // namespace

QFont DesignFont(const QString& family, int pixelHeightAt96Dpi, bool fixedPitch) {
  QFont font;
  if (QFontDatabase::hasFamily(family)) {
    font.setFamily(family);
  } else {
    font = QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont
                                                : QFontDatabase::GeneralFont);
  }
  font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
  font.setFixedPitch(fixedPitch);
  font.setPointSizeF(pixelHeightAt96Dpi * 72.0 / 96.0);
  if (fixedPitch && !QFontInfo(font).fixedPitch()) font.setFamily(FixedPitchFamily());
  return font;
}

}  // namespace tessaly
