#pragma once

#include <sys/types.h>

#include <string>

namespace tessaly::testing {

// An Xvfb server of the test's own. The server picks a free display number itself and reports it
// once it accepts connections, so tests running side by side never share a screen.
class VirtualScreen {
 public:
  // size as Xvfb takes it: "1024x768x24".
  explicit VirtualScreen(const std::string& size);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  bool Started() const { return !display_.empty(); }
  // ":N", or empty when the server did not start.
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string display_;
};

}  // namespace tessaly::testing
