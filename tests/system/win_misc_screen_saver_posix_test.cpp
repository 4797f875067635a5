// The desktop's screen-saver service over D-Bus exists on Linux desktops only; Windows has its
// session setting (win_misc_environment_win32_test.cpp).
#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/system/win_misc.h"
#include "tests/support/environment.h"

extern char** environ;

namespace tessaly {
namespace {

using testing::ScopedEnvironment;

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
constexpr dbus_uint32_t kCookie = 4711;

// A session bus of its own: dbus-daemon, which prints its address once it listens.
class SessionBus {
 public:
  SessionBus() {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Its complaints (an fd limit it may not raise) are no concern of the tests.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("/usr/bin/dbus-daemon"), const_cast<char*>("--session"),
                    const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
    if (posix_spawn(&daemon_, argv[0], &actions, nullptr, argv, environ) != 0) daemon_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (FILE* in = fdopen(out[0], "r")) {
      char line[1024];
      if (fgets(line, sizeof line, in) != nullptr) address_ = line;
      fclose(in);
    } else {
      close(out[0]);
    }
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
  }
  ~SessionBus() {
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  pid_t daemon_ = 0;
  std::string address_;
};

DBusConnection* Connect(const std::string& address) {
  DBusConnection* c = dbus_connection_open_private(address.c_str(), nullptr);
  if (c != nullptr && !dbus_bus_register(c, nullptr)) {
    dbus_connection_close(c);
    dbus_connection_unref(c);
    return nullptr;
  }
  return c;
}

// The desktop's service as far as the tests need it: records the calls it gets and answers
// Inhibit with a cookie, or refuses it.
class FakeScreenSaver {
 public:
  struct Call {
    std::string method, application, reason, sender;
    dbus_uint32_t cookie = 0;
  };

  FakeScreenSaver(const std::string& address, bool ownsName, bool refuses)
      : refuses_(refuses), bus_(Connect(address)) {
    if (bus_ == nullptr) return;
    if (ownsName) {
      owns_ = dbus_bus_request_name(bus_, kService, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr) ==
              DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    worker_ = std::thread([this] { Serve(); });
  }
  ~FakeScreenSaver() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (bus_ != nullptr) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  FakeScreenSaver(const FakeScreenSaver&) = delete;
  FakeScreenSaver& operator=(const FakeScreenSaver&) = delete;

  bool Connected() const { return bus_ != nullptr; }
  bool OwnsName() const { return owns_; }
  std::vector<Call> Calls() {
    std::lock_guard guard(lock_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_ && dbus_connection_read_write(bus_, 20)) {
      while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
        Answer(message);
        dbus_message_unref(message);
      }
    }
  }

  void Answer(DBusMessage* message) {
    Call call;
    call.sender = dbus_message_get_sender(message);
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(message, kInterface, "Inhibit")) {
      const char* application = "";
      const char* reason = "";
      dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING,
                            &reason, DBUS_TYPE_INVALID);
      call = {"Inhibit", application, reason, call.sender};
      if (refuses_) {
        reply = dbus_message_new_error(message, DBUS_ERROR_ACCESS_DENIED, "not now");
      } else {
        reply = dbus_message_new_method_return(message);
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &kCookie, DBUS_TYPE_INVALID);
      }
    } else if (dbus_message_is_method_call(message, kInterface, "UnInhibit")) {
      call.method = "UnInhibit";
      dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &call.cookie, DBUS_TYPE_INVALID);
      reply = dbus_message_new_method_return(message);
    } else {
      return;  // the bus's own signals
    }
    {
      std::lock_guard guard(lock_);
      calls_.push_back(call);
    }
    dbus_connection_send(bus_, reply, nullptr);
    dbus_connection_flush(bus_);
    dbus_message_unref(reply);
  }

  const bool refuses_;
  DBusConnection* bus_;
  bool owns_ = false;
  std::atomic<bool> stop_ = false;
  std::mutex lock_;
  std::vector<Call> calls_;
  std::thread worker_;
};

// No X display, so the X server's screen saver cannot answer in the service's place.
class DesktopScreenSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access("/usr/bin/dbus-daemon", X_OK), 0)
        << "dbus-daemon missing: run scripts/setup.sh test";
    ASSERT_FALSE(bus_.Address().empty());
  }
  // An inhibition lives as long as the process: give it back while its bus still runs.
  void TearDown() override { WinMisc::SetScreenSaver(true); }

  ScopedEnvironment display_{"DISPLAY", std::nullopt};
  SessionBus bus_;
  ScopedEnvironment address_{"DBUS_SESSION_BUS_ADDRESS", bus_.Address()};
};

TEST_F(DesktopScreenSaverTest, SwitchingOffInhibitsOnceAndOnGivesTheCookieBack) {
  FakeScreenSaver service(bus_.Address(), true, false);
  ASSERT_TRUE(service.OwnsName());
  EXPECT_TRUE(WinMisc::GetScreenSaver());
  EXPECT_TRUE(service.Calls().empty());

  WinMisc::SetScreenSaver(false);
  auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "Inhibit");
  EXPECT_EQ(calls[0].application,
            std::filesystem::read_symlink("/proc/self/exe").filename().string());
  EXPECT_FALSE(calls[0].reason.empty());
  EXPECT_FALSE(WinMisc::GetScreenSaver());

  // The service drops an inhibition when its caller leaves the bus: the caller must stay.
  DBusConnection* observer = Connect(bus_.Address());
  ASSERT_NE(observer, nullptr);
  EXPECT_TRUE(dbus_bus_name_has_owner(observer, calls[0].sender.c_str(), nullptr));
  dbus_connection_close(observer);
  dbus_connection_unref(observer);

  WinMisc::SetScreenSaver(false);
  EXPECT_EQ(service.Calls().size(), 1u);
  EXPECT_FALSE(WinMisc::GetScreenSaver());

  WinMisc::SetScreenSaver(true);
  calls = service.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].method, "UnInhibit");
  EXPECT_EQ(calls[1].cookie, kCookie);
  EXPECT_TRUE(WinMisc::GetScreenSaver());

  WinMisc::SetScreenSaver(true);
  EXPECT_EQ(service.Calls().size(), 2u);
}

// Without a usable service the X route answers, here without a display: off, unchangeable.
TEST_F(DesktopScreenSaverTest, WithoutAUsableServiceTheXServerAnswers) {
  struct Case {
    const char* name;
    bool busAddress, ownsName, refuses;
    bool offAfterSwitchingOff;  // GetScreenSaver after SetScreenSaver(false)
    bool onAfterSwitchingOn;
    std::vector<std::string> calls;
  } cases[] = {
      {"no session bus", false, true, false, false, false, {}},
      {"no service on the bus", true, false, false, false, false, {}},
      // The service is there, so it reads as on, but nothing is held and nothing given back.
      {"service refuses", true, true, true, true, true, {"Inhibit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScreenSaver service(bus_.Address(), c.ownsName, c.refuses);
    ASSERT_TRUE(service.Connected());
    ASSERT_EQ(service.OwnsName(), c.ownsName);
    std::optional<ScopedEnvironment> noBus;
    if (!c.busAddress) noBus.emplace("DBUS_SESSION_BUS_ADDRESS", std::nullopt);

    WinMisc::SetScreenSaver(false);
    EXPECT_EQ(WinMisc::GetScreenSaver(), c.offAfterSwitchingOff);
    WinMisc::SetScreenSaver(true);
    EXPECT_EQ(WinMisc::GetScreenSaver(), c.onAfterSwitchingOn);
    std::vector<std::string> methods;
    for (const auto& call : service.Calls()) methods.push_back(call.method);
    EXPECT_EQ(methods, c.calls);
  }
}

}  // namespace
}  // namespace tessaly
