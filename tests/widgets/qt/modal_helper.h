#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tessaly::testing {

// Drives a modal window from inside its own event loop. Made before the call that opens the
// window; once the application's active modal window is shown and has taken the keyboard focus,
// the action runs with it. Ran() tells a window that never appeared from one that was handled.
// The watch stops when it is destroyed, so it cannot act on a later test's window.
class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QWidget*)> action) : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(10);
    QTimer* timer = timer_.get();
    QObject::connect(timer, &QTimer::timeout, [this, timer, action = std::move(action)] {
      ++tries_;
      QWidget* modal = QApplication::activeModalWidget();
      const bool shown = modal && modal->isVisible();
      QWidget* focus = QApplication::focusWidget();
      const bool focused = shown && focus && modal->isAncestorOf(focus);
      // Without a window manager focus can lag behind the showing; after a while act on what
      // is there, and let the test's own checks report a missing focus.
      if (focused || (shown && tries_ > 50)) {
        timer->stop();
        ran_ = true;
        action(modal);
      } else if (tries_ > 500) {
        timer->stop();
      }
    });
    timer_->start();
  }
  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;

  bool Ran() const { return ran_; }

 private:
  std::unique_ptr<QTimer> timer_;
  int tries_ = 0;
  bool ran_ = false;
};

// The offscreen platform reports every window operation it cannot perform (raise, size hints);
// those notices say nothing about the code under test, so they are dropped from the output.
// Call from initTestCase, after QTest has installed its own handler.
inline void QuietOffscreenNotices() {
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
        if (previous) previous(type, context, message);
      });
}

// Starts watching; keep the result alive until the window has been handled.
inline std::unique_ptr<ModalWatch> WhenModalShown(std::function<void(QWidget*)> action) {
  return std::make_unique<ModalWatch>(std::move(action));
}

}  // namespace tessaly::testing
