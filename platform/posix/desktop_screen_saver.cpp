#include "platform/posix/desktop_screen_saver.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace tessaly::platform::posix {
namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kObject[] = "/org/freedesktop/ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
constexpr char kReason[] = "Screen saver switched off";
// A service that does not answer must not hold the caller up for libdbus's 25 seconds.
constexpr int kCallTimeoutMs = 5000;

class Error {
 public:
  Error() { dbus_error_init(&error_); }
  ~Error() { dbus_error_free(&error_); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  DBusError* operator&() { return &error_; }

 private:
  DBusError error_;
};

struct CloseConnection {
  void operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct UnrefMessage {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// An "autolaunch:" address starts a bus of its own, which this code never does.
bool UsableAddress(const char* address) {
  if (address == nullptr || *address == '\0') return false;
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  Error error;
  if (!dbus_parse_address(address, &entries, &count, &error)) return false;
  bool usable = count > 0;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(dbus_address_entry_get_method(entries[i]), "autolaunch") == 0) usable = false;
  }
  dbus_address_entries_free(entries);
  return usable;
}

// A private connection to the session bus, only when the service has an owner there.
Connection ServiceBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!UsableAddress(address)) return nullptr;
  dbus_threads_init_default();
  Error error;
  Connection bus(dbus_connection_open_private(address, &error));
  if (!bus) return nullptr;
  dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
  if (!dbus_bus_register(bus.get(), &error)) return nullptr;
  if (!dbus_bus_name_has_owner(bus.get(), kService, &error)) return nullptr;
  return bus;
}

Message Call(DBusConnection* bus, const Message& call) {
  Error error;
  return Message(
      dbus_connection_send_with_reply_and_block(bus, call.get(), kCallTimeoutMs, &error));
}

// The running program's file name; libdbus takes only valid UTF-8.
std::string ApplicationName() {
  std::error_code ec;
  std::string name = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  return !ec && !name.empty() && dbus_validate_utf8(name.c_str(), nullptr) ? name : "unknown";
}

struct Inhibition {
  std::mutex lock;
  Connection bus;
  dbus_uint32_t cookie = 0;
};

Inhibition& Held() {
  static Inhibition held;
  return held;
}

}  // namespace

bool DesktopScreenSaverPresent() {
  return HoldsDesktopScreenSaverInhibition() || ServiceBus() != nullptr;
}

bool InhibitDesktopScreenSaver() {
  Inhibition& held = Held();
  std::lock_guard guard(held.lock);
  if (held.bus) return true;
  Connection bus = ServiceBus();
  if (!bus) return false;
  Message call(dbus_message_new_method_call(kService, kObject, kInterface, "Inhibit"));
  if (!call) return false;
  const std::string name = ApplicationName();
  const char* application = name.c_str();
  const char* reason = kReason;
  if (!dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING,
                                &reason, DBUS_TYPE_INVALID)) {
    return false;
  }
  const Message reply = Call(bus.get(), call);
  dbus_uint32_t cookie = 0;
  Error error;
  if (!reply ||
      !dbus_message_get_args(reply.get(), &error, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
    return false;
  }
  held.bus = std::move(bus);
  held.cookie = cookie;
  return true;
}

bool HoldsDesktopScreenSaverInhibition() {
  Inhibition& held = Held();
  std::lock_guard guard(held.lock);
  return held.bus != nullptr;
}

bool ReleaseDesktopScreenSaver() {
  Inhibition& held = Held();
  std::lock_guard guard(held.lock);
  if (!held.bus) return false;
  Message call(dbus_message_new_method_call(kService, kObject, kInterface, "UnInhibit"));
  if (call &&
      dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &held.cookie, DBUS_TYPE_INVALID)) {
    // Should the service not answer, closing the connection ends the inhibition all the same.
    Call(held.bus.get(), call);
  }
  held.bus.reset();
  held.cookie = 0;
  return true;
}

}  // namespace tessaly::platform::posix
