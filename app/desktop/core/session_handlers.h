#pragma once

#include <functional>
#include <string>

namespace tessaly::app {

// What SessionHandlers needs of its window.
class HandlerWindow {
 public:
  virtual ~HandlerWindow() = default;
  // Puts the lines the handler appended into the pane.
  virtual void FlushLines() = 0;
  // Shows an error that escaped a handler, as the system shows an unhandled error of an event
  // handler; the program goes on.
  virtual void ShowHandlerError(const std::string& message) = 0;
  // Around a handler the user started: the window answers no input (a wait cursor shows), and
  // at the end drops the clicks, keys and requests to close that arrived meanwhile.
  virtual void BeginDroppingInput() = 0;
  virtual void EndDroppingInput() = 0;
};

// How both windows run the session's handlers. A handler runs to its end as a synchronous one
// does: nothing the user does meanwhile is carried out afterwards, closing the window included,
// and the log writer the handler uses stays until it is done.
class SessionHandlers {
 public:
  explicit SessionHandlers(HandlerWindow& window) : window_(window) {}

  // A handler the system starts (the window closing).
  void Run(const std::function<void()>& handler);
  // A handler the user starts (showing the window, a button). One started inside another, as a
  // click the handler makes itself, runs within the outer one's dropping of input.
  void RunUser(const std::function<void()>& handler);

  bool Busy() const { return busy_; }
  bool DroppingInput() const { return dropping_input_; }
  // Whether a request to close the window is carried out now: not while a handler runs, nor
  // while a user's handler drops the input that came during it (requests to close with it).
  bool MayClose() const { return !busy_ && !dropping_input_; }

 private:
  HandlerWindow& window_;
  bool busy_ = false;
  bool dropping_input_ = false;
};

}  // namespace tessaly::app
