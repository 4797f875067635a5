#include "library/widgets/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>
#include <cstdint>

namespace tessaly {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const double exact = static_cast<double>(number) * numerator / denominator;
  return static_cast<int>(std::lround(exact));
}

DialogUnits AverageCharSize(const QFont& font) {
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(kLetters) / 52, metrics.height()};
}

}  // namespace tessaly
