#include "library/widgets/qt/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace tessaly {

DialogUnits AverageCharSize(const QFont& font) {
  static const QString kLetters = QString::fromLatin1(kAverageWidthLetters);
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(kLetters) / 52, metrics.height()};
}

}  // namespace tessaly
