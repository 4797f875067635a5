// POSIX only: other programs' windows are X11 windows. The program runs itself on its own Xvfb
// screen managed by openbox, and makes the windows it looks at through a connection of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "library/system/win_misc.h"
#include "platform/desktop_windows.h"
#include "tests/support/environment.h"
#include "tests/support/posix/virtual_screen.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

// Polls every 10 ms for at most the time given.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds within = std::chrono::seconds(5)) {
  for (int i = 0; i < within.count() / 10; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// A top-level window of the test, managed by the window manager.
class TestWindow {
 public:
  explicit TestWindow(const std::string& netName, const std::string& legacyName = "") {
    connection_ = xcb_connect(nullptr, nullptr);
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    id_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id_, screen_->root, 100, 120, 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
    if (!netName.empty())
      xcb_ewmh_set_wm_name(&ewmh_, id_, static_cast<uint32_t>(netName.size()), netName.data());
    if (!legacyName.empty())
      xcb_icccm_set_wm_name(connection_, id_, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(legacyName.size()), legacyName.data());
    xcb_map_window(connection_, id_);
    xcb_flush(connection_);
  }
  ~TestWindow() {
    xcb_destroy_window(connection_, id_);
    xcb_flush(connection_);
    xcb_ewmh_connection_wipe(&ewmh_);
    xcb_disconnect(connection_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  uint32_t Id() const { return id_; }

  // Once the window manager lists the window and has framed it.
  bool Managed(std::chrono::milliseconds within = std::chrono::seconds(5)) {
    return Eventually([&] {
      xcb_ewmh_get_extents_reply_t frame{};
      return xcb_ewmh_get_frame_extents_reply(&ewmh_, xcb_ewmh_get_frame_extents(&ewmh_, id_),
                                              &frame, nullptr) &&
             WinMisc::WindowState(id_) == WinMisc::wmsNormal;
    }, within);
  }

  void Minimize() {
    const xcb_atom_t change = Atom("WM_CHANGE_STATE");
    SendToRoot(change, {3 /* IconicState */, 0, 0, 0, 0});
  }
  void Maximize() {
    xcb_ewmh_request_change_wm_state(
        &ewmh_, 0, id_, XCB_EWMH_WM_STATE_ADD, ewmh_._NET_WM_STATE_MAXIMIZED_VERT,
        ewmh_._NET_WM_STATE_MAXIMIZED_HORZ, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    xcb_flush(connection_);
  }
  void Unmap() {
    xcb_unmap_window(connection_, id_);
    xcb_flush(connection_);
  }

  bool Urgent() {
    xcb_icccm_wm_hints_t hints{};
    return xcb_icccm_get_wm_hints_reply(connection_, xcb_icccm_get_wm_hints(connection_, id_),
                                        &hints, nullptr) &&
           (hints.flags & XCB_ICCCM_WM_HINT_X_URGENCY) != 0;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
  }
  void SendToRoot(xcb_atom_t type, std::array<uint32_t, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id_;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_ewmh_connection_t ewmh_{};
  uint32_t id_ = 0;
};

bool Contains(const WinMisc::TEntryList& list, const WinMisc::TListEntry& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST(DesktopWindows, ListHoldsTitledWindowsOnly) {
  const std::string longTitle(300, 'w');
  TestWindow utf8("Fenêtre de test"), legacy("", "Legacy \xE9t\xE9"), untitled(""),
      longOne(longTitle);
  for (TestWindow* w : {&utf8, &legacy, &untitled, &longOne}) ASSERT_TRUE(w->Managed());
  WinMisc::TEntryList list{{"stale", 1}};
  WinMisc::WindowsList(list);
  EXPECT_TRUE(Contains(list, {"Fenêtre de test", utf8.Id()}));
  EXPECT_TRUE(Contains(list, {"Legacy été", legacy.Id()}));  // STRING is Latin-1
  EXPECT_TRUE(Contains(list, {std::string(254, 'w'), longOne.Id()}));
  EXPECT_FALSE(std::any_of(list.begin(), list.end(), [&](const auto& e) {
    return e.Object == untitled.Id() || e.Object == 1;
  }));
}

TEST(DesktopWindows, StateFollowsTheWindowManager) {
  TestWindow window("state"), hidden("hidden");
  ASSERT_TRUE(window.Managed());
  ASSERT_TRUE(hidden.Managed());
  EXPECT_EQ(WinMisc::WindowState(window.Id()), WinMisc::wmsNormal);
  window.Maximize();
  EXPECT_TRUE(
      Eventually([&] { return WinMisc::WindowState(window.Id()) == WinMisc::wmsMaximized; }));
  window.Minimize();
  EXPECT_TRUE(
      Eventually([&] { return WinMisc::WindowState(window.Id()) == WinMisc::wmsMinimized; }));
  hidden.Unmap();
  EXPECT_TRUE(
      Eventually([&] { return WinMisc::WindowState(hidden.Id()) == WinMisc::wmsNotVisible; }));
  EXPECT_EQ(WinMisc::WindowState(0), WinMisc::wmsNotVisible);
  EXPECT_EQ(WinMisc::WindowState(0x7FFFFFF), WinMisc::wmsNotVisible);  // no such window
}

std::pair<int32_t, int32_t> Place(uint32_t window) {
  const auto rect = platform::WindowRectangle(window);
  return rect ? std::pair{rect->left, rect->top} : std::pair{-1000, -1000};
}

TEST(DesktopWindows, ShakeJumpsDiagonallyAndComesBack) {
  TestWindow window("shake");
  ASSERT_TRUE(window.Managed());
  const auto [left, top] = Place(window.Id());

  WinMisc::WindowShake(window.Id(), 0, 10, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Place(window.Id()), std::pair(left, top));

  std::set<std::pair<int32_t, int32_t>> seen;
  std::thread shaker([&] { WinMisc::WindowShake(window.Id(), 2, 10, 400); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  while (std::chrono::steady_clock::now() < until) {
    seen.insert(Place(window.Id()));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  shaker.join();
  EXPECT_TRUE(seen.count({left + 10, top + 10})) << "no move down and right";
  EXPECT_TRUE(seen.count({left - 10, top - 10})) << "no move up and left";
  for (const auto& [x, y] : seen) {
    EXPECT_LE(std::abs(x - left), 10);
    EXPECT_LE(std::abs(y - top), 10);
  }
  // The frame, not the inner window, is put back: it has not drifted by the frame's width.
  EXPECT_TRUE(Eventually([&] { return Place(window.Id()) == std::pair(left, top); }))
      << Place(window.Id()).first << "," << Place(window.Id()).second;
}

TEST(DesktopWindows, FlashAsksForAttentionAndEndsCalm) {
  TestWindow window("flash");
  ASSERT_TRUE(window.Managed());
  bool urgentSeen = false;
  std::thread flasher([&] { WinMisc::WindowFlash(window.Id(), 3, 150); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until && !urgentSeen) {
    urgentSeen = window.Urgent();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  flasher.join();
  EXPECT_TRUE(urgentSeen);
  EXPECT_FALSE(window.Urgent());
  WinMisc::WindowFlash(0x7FFFFFF, 2, 0);  // no such window: nothing happens
}

TEST(DesktopWindows, WithoutADisplayNothingIsThere) {
  TestWindow window("headless");
  ASSERT_TRUE(window.Managed());
  const auto place = Place(window.Id());
  {
    testing::ScopedEnvironment display("DISPLAY", std::nullopt);
    WinMisc::TEntryList list{{"stale", 1}};
    WinMisc::WindowsList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(WinMisc::WindowState(window.Id()), WinMisc::wmsNotVisible);
    WinMisc::WindowShake(window.Id(), 2, 30, 0);
    WinMisc::WindowFlash(window.Id(), 1, 0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Place(window.Id()), place);
  EXPECT_FALSE(window.Urgent());
}

}  // namespace
}  // namespace tessaly

// Without a screen of its own, the program starts Xvfb and openbox, runs itself again on that
// screen and passes on that run's result.
int main(int argc, char** argv) {
  // Listing the cases needs no fixture.
  const bool listing = argc > 1 && std::string(argv[1]).rfind("--gtest_list_tests", 0) == 0;
  if (listing || std::getenv("TESSALY_X11_FIXTURE") != nullptr) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
  }
  const tessaly::testing::VirtualScreen screen("1024x768x24");
  int status = 1;
  if (screen.Started()) {
    setenv("DISPLAY", screen.Display().c_str(), 1);
    setenv("TESSALY_X11_FIXTURE", "1", 1);
    const pid_t manager = fork();
    if (manager == 0) {
      // Its notices about menus and themes (on both streams) say nothing about the tests.
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      std::perror("openbox (scripts/setup.sh test installs it)");
      _exit(127);
    }
    // The window manager is there once the root window names its check window and that window
    // names itself. Only looking: a probe that asked for the root's redirection would be a window
    // manager itself for a moment, and openbox starting then gives up.
    const bool ready = tessaly::Eventually([] {
      xcb_connection_t* c = xcb_connect(nullptr, nullptr);
      bool managed = false;
      if (!xcb_connection_has_error(c)) {
        xcb_ewmh_connection_t ewmh{};
        if (xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr)) {
          xcb_window_t check = XCB_NONE, self = XCB_NONE;
          managed = xcb_ewmh_get_supporting_wm_check_reply(
                        &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, ewmh.screens[0]->root),
                        &check, nullptr) &&
                    xcb_ewmh_get_supporting_wm_check_reply(
                        &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, check), &self, nullptr) &&
                    self == check;
          xcb_ewmh_connection_wipe(&ewmh);
        }
      }
      xcb_disconnect(c);
      return managed;
    });
    // A window mapped while openbox is still starting may be left unmanaged for good: wait
    // until a probe window gets its frame, a new probe each half second.
    for (int attempt = 0; ready && attempt < 40; ++attempt) {
      tessaly::TestWindow probe("probe");
      if (probe.Managed(std::chrono::milliseconds(500))) break;
    }
    if (ready) {
      std::fflush(nullptr);
      const pid_t tests = fork();
      if (tests == 0) {
        execv("/proc/self/exe", argv);
        _exit(127);
      }
      if (tests > 0 && waitpid(tests, &status, 0) == tests)
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    } else {
      std::fprintf(stderr, "openbox did not start\n");
    }
    if (manager > 0) {
      kill(manager, SIGTERM);
      waitpid(manager, nullptr, 0);
    }
  } else {
    std::fprintf(stderr, "Xvfb did not start (scripts/setup.sh test installs it)\n");
  }
  return status;
}
