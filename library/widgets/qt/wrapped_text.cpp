#include "library/widgets/qt/wrapped_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tessaly {

QSize LayOutWrappedText(const QString& text, const QFont& font, int width, QPainter* painter,
                        QPoint origin) {
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(u'\r', u'\n');
  shown.replace(u'\n', QChar::LineSeparator);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const QFontMetrics metrics(font);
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
  if (painter) layout.draw(painter, origin);
  return QSize(static_cast<int>(std::ceil(used)), std::max(1, lines) * metrics.lineSpacing());
}

}  // namespace tessaly
