#include "platform/screen_saver.h"

#include <dlfcn.h>

#include "platform/posix/desktop_screen_saver.h"

namespace tessaly::platform {
namespace {

// The few Xlib calls needed, found at run time: a machine without X libraries has no screen
// saver to switch, and the library needs no X development files to build.
struct Xlib {
  using Display = void;
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  int (*getScreenSaver)(Display*, int*, int*, int*, int*) = nullptr;
  int (*setScreenSaver)(Display*, int, int, int, int) = nullptr;
  int (*forceScreenSaver)(Display*, int) = nullptr;
  int (*sync)(Display*, int) = nullptr;

  static const Xlib* Get() {
    static const Xlib* lib = Load();
    return lib;
  }

 private:
  template <typename F>
  static bool Find(void* handle, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    return f != nullptr;
  }
  static const Xlib* Load() {
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static Xlib lib;
    if (!Find(handle, "XOpenDisplay", lib.openDisplay) ||
        !Find(handle, "XCloseDisplay", lib.closeDisplay) ||
        !Find(handle, "XGetScreenSaver", lib.getScreenSaver) ||
        !Find(handle, "XSetScreenSaver", lib.setScreenSaver) ||
        !Find(handle, "XForceScreenSaver", lib.forceScreenSaver) ||
        !Find(handle, "XSync", lib.sync)) {
      return nullptr;
    }
    return &lib;
  }
};

constexpr int kDefaultTimeout = -1;   // XSetScreenSaver: the server's default
constexpr int kScreenSaverReset = 0;  // XForceScreenSaver: end a running saver

class Connection {
 public:
  Connection() : lib_(Xlib::Get()) {
    if (lib_ != nullptr) display_ = lib_->openDisplay(nullptr);
  }
  ~Connection() {
    if (display_ != nullptr) {
      lib_->sync(display_, 0);
      lib_->closeDisplay(display_);
    }
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Open() const { return display_ != nullptr; }
  const Xlib& Lib() const { return *lib_; }
  void* Display() const { return display_; }

 private:
  const Xlib* lib_;
  void* display_ = nullptr;
};

struct Settings {
  int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
};

Settings Read(const Connection& x) {
  Settings s;
  x.Lib().getScreenSaver(x.Display(), &s.timeout, &s.interval, &s.preferBlanking,
                         &s.allowExposures);
  return s;
}

bool XScreenSaverEnabled() {
  Connection x;
  return x.Open() && Read(x).timeout > 0;
}

void SetXScreenSaverEnabled(bool enabled) {
  Connection x;
  if (!x.Open()) return;
  const Settings s = Read(x);
  if (enabled && s.timeout <= 0) {
    x.Lib().setScreenSaver(x.Display(), kDefaultTimeout, s.interval, s.preferBlanking,
                           s.allowExposures);
  } else if (!enabled && s.timeout > 0) {
    x.Lib().setScreenSaver(x.Display(), 0, s.interval, s.preferBlanking, s.allowExposures);
    x.Lib().forceScreenSaver(x.Display(), kScreenSaverReset);
  }
}

}  // namespace

// The desktop's screen-saver service where the session bus has one, else the X server's saver.
// The service can only be asked to hold off; without this process's inhibition it counts as on.
bool ScreenSaverEnabled() {
  if (posix::HoldsDesktopScreenSaverInhibition()) return false;
  return posix::DesktopScreenSaverPresent() || XScreenSaverEnabled();
}

void SetScreenSaverEnabled(bool enabled) {
  if (enabled) {
    if (posix::ReleaseDesktopScreenSaver() || posix::DesktopScreenSaverPresent()) return;
  } else if (posix::InhibitDesktopScreenSaver()) {
    return;
  }
  SetXScreenSaverEnabled(enabled);
}

}  // namespace tessaly::platform
