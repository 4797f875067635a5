#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tessaly::testing {

// Drives a modal window from inside its own event loop: once the application's active modal
// window is shown and has taken the keyboard focus, `action` runs with it. Call before the
// function that opens the window. Returns a flag that turns true when the action ran, so a test
// can tell a window that never appeared from one that was handled.
inline std::shared_ptr<bool> WhenModalShown(std::function<void(QWidget*)> action,
                                            QWidget* notThis = nullptr) {
  auto ran = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, ran, action, notThis] {
    ++*tries;
    QWidget* modal = QApplication::activeModalWidget();
    const bool shown = modal && modal != notThis && modal->isVisible();
    QWidget* focus = QApplication::focusWidget();
    const bool focused = shown && focus && modal->isAncestorOf(focus);
    // Without a window manager focus can lag behind the showing; after a while act on what is
    // there, and let the test's own checks report a missing focus.
    if (focused || (shown && *tries > 50)) {
      timer->stop();
      timer->deleteLater();
      *ran = true;
      action(modal);
    } else if (*tries > 500) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
  return ran;
}

}  // namespace tessaly::testing
