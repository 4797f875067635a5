#include "platform/posix/desktop_screen_saver.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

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

// libdbus is opened the first time the desktop's service is looked for, so that a program that
// never asks (the command line) does not load it and the libraries it brings at every start.
struct DBusLibrary {
  decltype(&::dbus_address_entries_free) address_entries_free = nullptr;
  decltype(&::dbus_address_entry_get_method) address_entry_get_method = nullptr;
  decltype(&::dbus_bus_name_has_owner) bus_name_has_owner = nullptr;
  decltype(&::dbus_bus_register) bus_register = nullptr;
  decltype(&::dbus_connection_close) connection_close = nullptr;
  decltype(&::dbus_connection_open_private) connection_open_private = nullptr;
  decltype(&::dbus_connection_send_with_reply_and_block) connection_send_with_reply_and_block =
      nullptr;
  decltype(&::dbus_connection_set_exit_on_disconnect) connection_set_exit_on_disconnect = nullptr;
  decltype(&::dbus_connection_unref) connection_unref = nullptr;
  decltype(&::dbus_error_free) error_free = nullptr;
  decltype(&::dbus_error_init) error_init = nullptr;
  decltype(&::dbus_message_append_args) message_append_args = nullptr;
  decltype(&::dbus_message_get_args) message_get_args = nullptr;
  decltype(&::dbus_message_new_method_call) message_new_method_call = nullptr;
  decltype(&::dbus_message_unref) message_unref = nullptr;
  decltype(&::dbus_parse_address) parse_address = nullptr;
  decltype(&::dbus_threads_init_default) threads_init_default = nullptr;
  decltype(&::dbus_validate_utf8) validate_utf8 = nullptr;
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

// Null when the system has no libdbus: then there is no desktop service to ask either.
const DBusLibrary* DBus() {
  static const DBusLibrary* const loaded = [] {
    void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return static_cast<const DBusLibrary*>(nullptr);
    static DBusLibrary lib;
    const bool complete =
        Bind(handle, "dbus_address_entries_free", lib.address_entries_free) &&
        Bind(handle, "dbus_address_entry_get_method", lib.address_entry_get_method) &&
        Bind(handle, "dbus_bus_name_has_owner", lib.bus_name_has_owner) &&
        Bind(handle, "dbus_bus_register", lib.bus_register) &&
        Bind(handle, "dbus_connection_close", lib.connection_close) &&
        Bind(handle, "dbus_connection_open_private", lib.connection_open_private) &&
        Bind(handle, "dbus_connection_send_with_reply_and_block",
             lib.connection_send_with_reply_and_block) &&
        Bind(handle, "dbus_connection_set_exit_on_disconnect",
             lib.connection_set_exit_on_disconnect) &&
        Bind(handle, "dbus_connection_unref", lib.connection_unref) &&
        Bind(handle, "dbus_error_free", lib.error_free) &&
        Bind(handle, "dbus_error_init", lib.error_init) &&
        Bind(handle, "dbus_message_append_args", lib.message_append_args) &&
        Bind(handle, "dbus_message_get_args", lib.message_get_args) &&
        Bind(handle, "dbus_message_new_method_call", lib.message_new_method_call) &&
        Bind(handle, "dbus_message_unref", lib.message_unref) &&
        Bind(handle, "dbus_parse_address", lib.parse_address) &&
        Bind(handle, "dbus_threads_init_default", lib.threads_init_default) &&
        Bind(handle, "dbus_validate_utf8", lib.validate_utf8);
    return complete ? static_cast<const DBusLibrary*>(&lib) : nullptr;
  }();
  return loaded;
}

class Error {
 public:
  Error() { DBus()->error_init(&error_); }
  ~Error() { DBus()->error_free(&error_); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  DBusError* operator&() { return &error_; }

 private:
  DBusError error_;
};

struct CloseConnection {
  void operator()(DBusConnection* c) const {
    DBus()->connection_close(c);
    DBus()->connection_unref(c);
  }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct UnrefMessage {
  void operator()(DBusMessage* m) const { DBus()->message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// An "autolaunch:" address starts a bus of its own, which this code never does.
bool UsableAddress(const char* address) {
  if (address == nullptr || *address == '\0') return false;
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  Error error;
  if (!DBus()->parse_address(address, &entries, &count, &error)) return false;
  bool usable = count > 0;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(DBus()->address_entry_get_method(entries[i]), "autolaunch") == 0) {
      usable = false;
    }
  }
  DBus()->address_entries_free(entries);
  return usable;
}

// A private connection to the session bus, only when the service has an owner there.
Connection ServiceBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (DBus() == nullptr || !UsableAddress(address)) return nullptr;
  DBus()->threads_init_default();
  Error error;
  Connection bus(DBus()->connection_open_private(address, &error));
  if (!bus) return nullptr;
  DBus()->connection_set_exit_on_disconnect(bus.get(), FALSE);
  if (!DBus()->bus_register(bus.get(), &error)) return nullptr;
  if (!DBus()->bus_name_has_owner(bus.get(), kService, &error)) return nullptr;
  return bus;
}

Message Call(DBusConnection* bus, const Message& call) {
  Error error;
  return Message(
      DBus()->connection_send_with_reply_and_block(bus, call.get(), kCallTimeoutMs, &error));
}

// The running program's file name; libdbus takes only valid UTF-8.
std::string ApplicationName() {
  std::error_code ec;
  std::string name = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  return !ec && !name.empty() && DBus()->validate_utf8(name.c_str(), nullptr) ? name : "unknown";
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
  Message call(DBus()->message_new_method_call(kService, kObject, kInterface, "Inhibit"));
  if (!call) return false;
  const std::string name = ApplicationName();
  const char* application = name.c_str();
  const char* reason = kReason;
  if (!DBus()->message_append_args(call.get(), DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING,
                                   &reason, DBUS_TYPE_INVALID)) {
    return false;
  }
  const Message reply = Call(bus.get(), call);
  dbus_uint32_t cookie = 0;
  Error error;
  if (!reply || !DBus()->message_get_args(reply.get(), &error, DBUS_TYPE_UINT32, &cookie,
                                          DBUS_TYPE_INVALID)) {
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
  Message call(DBus()->message_new_method_call(kService, kObject, kInterface, "UnInhibit"));
  if (call &&
      DBus()->message_append_args(call.get(), DBUS_TYPE_UINT32, &held.cookie, DBUS_TYPE_INVALID)) {
    // Should the service not answer, closing the connection ends the inhibition all the same.
    Call(held.bus.get(), call);
  }
  held.bus.reset();
  held.cookie = 0;
  return true;
}

}  // namespace tessaly::platform::posix
