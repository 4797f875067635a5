/*
 * Runs session handlers, flushing their lines and showing escaped standard exceptions, with input
 * dropped around those the user starts.
 */
#include "app/desktop/core/session_handlers.h"

#include <exception>

#include "base/error_message.h"

namespace tessaly::app {

void SessionHandlers::Run(const std::function<void()>& handler) {
  busy_ = true;
  try {
    handler();
    window_.FlushLines();
  } catch (const std::exception& e) {
    // Lines appended before the throw reach the pane ahead of the error.
    window_.FlushLines();
    busy_ = false;
    window_.ShowHandlerError(MessageOf(e));
  }
  busy_ = false;
}

void SessionHandlers::RunUser(const std::function<void()>& handler) {
  const bool outermost = !dropping_input_;
  if (outermost) {
    dropping_input_ = true;
    window_.BeginDroppingInput();
  }
  Run(handler);
  // A nested call leaves the dropping to the outer one.
  if (outermost) {
    window_.EndDroppingInput();
    dropping_input_ = false;
  }
}

}  // namespace tessaly::app
