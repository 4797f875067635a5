#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QFont;
class QPainter;

namespace tessaly {

// A plain text in lines of at most `width` pixels, broken at blanks where it can be and inside a
// word too long for a line; CR, LF and CR LF end lines. Answers the width of the widest line and
// the height of all lines, and draws them at `origin` when given a painter.
QSize LayOutWrappedText(const QString& text, const QFont& font, int width,
                        QPainter* painter = nullptr, QPoint origin = {});

}  // namespace tessaly
