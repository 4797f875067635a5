#include "library/widgets/design_font.h"

#include <QFontDatabase>

namespace tessaly {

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
  return font;
}

}  // namespace tessaly
