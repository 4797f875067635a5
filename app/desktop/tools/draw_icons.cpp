// Draws the project's icons and writes them as PNG files into the source tree:
//   library/widgets/icons/  tool bar and menu icons of the log viewer (16 x 16)
//   app/desktop/icons/      the two button pictures (20 x 20) and the program icon (16 to 256)
// The PNGs are checked in; run this only to redraw them:
//   cmake --build <dir> --target tessaly_draw_icons && <dir>/app/desktop/tessaly_draw_icons .
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

// Every picture is drawn on a 64-unit canvas and scaled, so all sizes share one drawing.
bool Save(const QString& path, int size, const Draw& draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  draw(p);
  p.end();
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

QPen Outline(const QColor& c, qreal width = 3) {
  QPen pen(c, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

void Page(QPainter& p, QRectF r) {
  const qreal fold = 12;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Outline(QColor(0x3a, 0x4a, 0x5c)));
  p.setBrush(QColor(0xfb, 0xfc, 0xfd));
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void TextLines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 8) {
  p.setPen(Outline(QColor(0x7d, 0x8c, 0x9c), 3));
  for (int i = 0; i < count; ++i)
    p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

void Lens(QPainter& p, QPointF centre, qreal radius, const QColor& rim) {
  p.setPen(Outline(QColor(0x5b, 0x3a, 0x1a), 9));
  const QPointF dir(radius * 0.72, radius * 0.72);
  p.drawLine(centre + dir, centre + dir * 2.1);
  p.setPen(Outline(rim, 6));
  p.setBrush(QColor(0xd8, 0xee, 0xfa, 200));
  p.drawEllipse(centre, radius, radius);
  p.setPen(Outline(QColor(255, 255, 255, 220), 3));
  p.drawArc(
      QRectF(centre.x() - radius * 0.6, centre.y() - radius * 0.6, radius * 1.2, radius * 1.2),
      100 * 16, 70 * 16);
}

void CopyIcon(QPainter& p) {
  Page(p, QRectF(6, 4, 32, 40));
  Page(p, QRectF(24, 20, 34, 40));
  TextLines(p, 30, 50, 38, 3);
}

void FindIcon(QPainter& p) {
  Lens(p, QPointF(26, 26), 17, QColor(0x2b, 0x5d, 0x8c));
}

void WordWrapIcon(QPainter& p) {
  TextLines(p, 6, 58, 10, 1);
  p.setPen(Outline(QColor(0x3a, 0x4a, 0x5c), 5));
  p.drawLine(QPointF(6, 50), QPointF(30, 50));
  // The wrapping arrow: out to the right, down and back to the left.
  QPainterPath arrow;
  arrow.moveTo(6, 28);
  arrow.lineTo(46, 28);
  arrow.arcTo(QRectF(34, 28, 22, 22), 90, -180);
  arrow.lineTo(40, 50);
  p.setPen(Outline(QColor(0x1f, 0x7a, 0x4d), 5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arrow);
  QPainterPath head;
  head.moveTo(32, 50);
  head.lineTo(42, 42);
  head.lineTo(42, 58);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x7a, 0x4d));
  p.drawPath(head);
}

void ExitIcon(QPainter& p) {
  p.setPen(Outline(QColor(0x3a, 0x4a, 0x5c)));
  p.setBrush(QColor(0xc9, 0x8b, 0x4e));
  p.drawRect(QRectF(8, 6, 28, 52));
  p.setBrush(QColor(0x3a, 0x4a, 0x5c));
  p.drawEllipse(QPointF(29, 33), 2.5, 2.5);
  p.setPen(Outline(QColor(0xb3, 0x26, 0x1e), 6));
  p.drawLine(QPointF(34, 32), QPointF(58, 32));
  p.drawLine(QPointF(48, 22), QPointF(58, 32));
  p.drawLine(QPointF(48, 42), QPointF(58, 32));
}

void RunIcon(QPainter& p) {
  QPainterPath play;
  play.moveTo(14, 8);
  play.lineTo(56, 32);
  play.lineTo(14, 56);
  play.closeSubpath();
  QLinearGradient fill(0, 8, 0, 56);
  fill.setColorAt(0, QColor(0x5c, 0xc8, 0x6e));
  fill.setColorAt(1, QColor(0x1f, 0x8a, 0x3c));
  p.setPen(Outline(QColor(0x14, 0x5c, 0x28), 4));
  p.setBrush(fill);
  p.drawPath(play);
}

void FolderIcon(QPainter& p) {
  QPainterPath back;
  back.moveTo(4, 14);
  back.lineTo(24, 14);
  back.lineTo(30, 20);
  back.lineTo(60, 20);
  back.lineTo(60, 54);
  back.lineTo(4, 54);
  back.closeSubpath();
  p.setPen(Outline(QColor(0x8a, 0x62, 0x10)));
  p.setBrush(QColor(0xe0, 0xa8, 0x2e));
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(4, 54);
  front.lineTo(12, 28);
  front.lineTo(62, 28);
  front.lineTo(60, 54);
  front.closeSubpath();
  QLinearGradient fill(0, 28, 0, 54);
  fill.setColorAt(0, QColor(0xfc, 0xd6, 0x6a));
  fill.setColorAt(1, QColor(0xf0, 0xb4, 0x3c));
  p.setBrush(fill);
  p.drawPath(front);
}

// The program: a save file under the lens, on a dark rounded tile.
void ProgramIcon(QPainter& p) {
  QLinearGradient tile(0, 0, 0, 64);
  tile.setColorAt(0, QColor(0x2e, 0x4a, 0x6b));
  tile.setColorAt(1, QColor(0x17, 0x26, 0x3a));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
  Page(p, QRectF(10, 8, 32, 42));
  TextLines(p, 15, 36, 24, 3, 7);
  // A check mark in the page: the file is genuine.
  p.setPen(Outline(QColor(0x1f, 0x8a, 0x3c), 4));
  p.drawLine(QPointF(15, 15), QPointF(19, 19));
  p.drawLine(QPointF(19, 19), QPointF(27, 11));
  Lens(p, QPointF(38, 36), 12, QColor(0xe0, 0xa8, 0x2e));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <source folder>\n", argv[0]);
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  const QString widgets = root.filePath("library/widgets/icons/");
  const QString desktop = root.filePath("app/desktop/icons/");
  QDir().mkpath(widgets);
  QDir().mkpath(desktop);

  bool ok = Save(widgets + "copy.png", 16, CopyIcon) && Save(widgets + "find.png", 16, FindIcon) &&
            Save(widgets + "wordwrap.png", 16, WordWrapIcon) &&
            Save(widgets + "exit.png", 16, ExitIcon) && Save(desktop + "run.png", 20, RunIcon) &&
            Save(desktop + "folder.png", 20, FolderIcon);
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    ok = ok && Save(desktop + QString("tessaly-debugger-%1.png").arg(size), size, ProgramIcon);
  return ok ? 0 : 1;
}
