#include "library/widgets/qt/frame_placement.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "library/widgets/window_placement.h"

namespace tessaly {

namespace {

QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

// Before a window is framed, another framed window of the program tells what the window manager
// adds around it.
QMargins EstimatedMargins(const QWidget* window) {
  if (const QMargins own = FrameMargins(window); !own.isNull()) return own;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible()) continue;
    if (const QMargins margins = FrameMargins(other); !margins.isNull()) return margins;
  }
  return {};
}

PixelRect ToPixels(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

QPoint InsideWorkArea(QPoint topLeft, QSize frameSize) {
  const QScreen* screen = QGuiApplication::screenAt(topLeft + QPoint(frameSize.width() / 2, 0));
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return topLeft;
  const PixelPoint kept =
      KeptInsideArea(ToPixels(screen->availableGeometry()), {topLeft.x(), topLeft.y()},
                     {frameSize.width(), frameSize.height()});
  return {kept.x, kept.y};
}

// The client size whose frame, with these margins, fits the primary screen's work area.
QSize FittedClient(QSize client, QSize minimum, const QMargins& margins) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return client;
  const QSize frame = client.grownBy(margins), least = minimum.grownBy(margins);
  const PixelRect fitted =
      CentredWithinArea(ToPixels(screen->availableGeometry()), {frame.width(), frame.height()},
                        {least.width(), least.height()});
  return QSize(fitted.width, fitted.height).shrunkBy(margins);
}

// What PlaceFrameWithinWorkArea fits: the client size asked for and the least one.
struct Fit {
  QSize client, minimum;
};

void MoveFrame(QWidget* window, const FramePosition& where, const QMargins& margins,
               const std::optional<Fit>& fit = std::nullopt) {
  if (fit) window->resize(FittedClient(fit->client, fit->minimum, margins));
  const QSize frameSize = window->size().grownBy(margins);
  const QPoint topLeft = InsideWorkArea(where(frameSize), frameSize);
  // A window's position is its frame's. Before the native window exists Qt hands the point to the
  // window manager as the frame's; afterwards it goes by the frame it knows.
  window->move(topLeft);
}

// Watches a window from its showing until the window system reports its frame, then places it
// again by the real frame size.
class Replacer : public QObject {
 public:
  Replacer(QWidget* window, FramePosition where, QMargins used, std::optional<Fit> fit)
      : QObject(window), window_(window), where_(std::move(where)), used_(used), fit_(fit) {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &Replacer::Check);
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      started_ = 0;
      timer_.start();
      Check();  // some platforms know the frame as soon as the window exists
    } else if (watched == window_ && event->type() == QEvent::Hide) {
      timer_.stop();
    }
    return false;
  }

 private:
  void Check() {
    // Without a window manager there never is a frame; give up after a second.
    if (!window_ || ++started_ > 50) {
      Finish();
      return;
    }
    const QMargins real = FrameMargins(window_);
    if (real.isNull()) return;
    if (real != used_) MoveFrame(window_, where_, real, fit_);
    Finish();
  }
  void Finish() {
    timer_.stop();
    if (window_) window_->removeEventFilter(this);
    deleteLater();
  }

  QPointer<QWidget> window_;
  FramePosition where_;
  QMargins used_;
  std::optional<Fit> fit_;
  QTimer timer_;
  int started_ = 0;
};

}  // namespace

namespace {

void Place(QWidget* window, FramePosition where, std::optional<Fit> fit) {
  window->ensurePolished();
  if (window->layout()) window->layout()->activate();
  // No native window yet: one created now would take the point as its client area's.
  const QMargins margins = EstimatedMargins(window);
  MoveFrame(window, where, margins, fit);
  if (!window->isVisible()) new Replacer(window, std::move(where), margins, fit);
}

}  // namespace

void PlaceFrame(QWidget* window, FramePosition where) {
  Place(window, std::move(where), std::nullopt);
}

void PlaceFrameWithinWorkArea(QWidget* window, QSize client, QSize minimum) {
  Place(window, CentredOnScreen, Fit{client, minimum});
}

QPoint CentredOnScreen(QSize frameSize) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const PixelPoint p =
      CentredOnArea(ToPixels(screen->availableGeometry()), {frameSize.width(), frameSize.height()});
  return {p.x, p.y};
}

FramePosition CentredOver(const QWidget* window) {
  if (!window) return CentredOnScreen;
  const QRect r = window->isWindow() ? window->frameGeometry()
                                     : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
  const PixelRect over = ToPixels(r);
  return [over](QSize frame) {
    const auto p = CentredOverWindow(over, {frame.width(), frame.height()});
    return p ? QPoint(p->x, p->y) : CentredOnScreen(frame);
  };
}

}  // namespace tessaly
