// Windows only: the test makes its own top-level window with the Win32 calls and looks at it
// through the window functions (on Linux the same functions are tested on an X11 screen).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <utility>

#include "library/system/win_misc.h"

namespace tessaly {
namespace {

class OwnWindow {
 public:
  explicit OwnWindow(const wchar_t* title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TessalyTestWindow";
    RegisterClassW(&windowClass);  // fails harmlessly when registered before
    window_ = CreateWindowExW(0, L"TessalyTestWindow", title, WS_OVERLAPPEDWINDOW, 100, 120, 300,
                              200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
  }
  ~OwnWindow() { DestroyWindow(window_); }
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  HWND Get() const { return window_; }
  uint32_t Handle() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_)); }
  std::pair<LONG, LONG> Place() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return {rect.left, rect.top};
  }

 private:
  HWND window_ = nullptr;
};

TEST(DesktopWindows, ListHoldsTitledWindows) {
  OwnWindow titled(L"Tessaly fenêtre"), untitled(L"");
  ASSERT_NE(titled.Get(), nullptr);
  WinMisc::TEntryList list{{"stale", 1}};
  WinMisc::WindowsList(list);
  EXPECT_NE(
      std::find(list.begin(), list.end(), WinMisc::TListEntry{"Tessaly fenêtre", titled.Handle()}),
      list.end());
  EXPECT_FALSE(std::any_of(list.begin(), list.end(), [&](const auto& e) {
    return e.Object == untitled.Handle() || e.Text == "stale";
  }));
}

TEST(DesktopWindows, StateFromThePlacement) {
  OwnWindow window(L"state");
  EXPECT_EQ(WinMisc::WindowState(window.Handle()), WinMisc::wmsNormal);
  ShowWindow(window.Get(), SW_MAXIMIZE);
  EXPECT_EQ(WinMisc::WindowState(window.Handle()), WinMisc::wmsMaximized);
  ShowWindow(window.Get(), SW_MINIMIZE);
  EXPECT_EQ(WinMisc::WindowState(window.Handle()), WinMisc::wmsMinimized);
  EXPECT_EQ(WinMisc::WindowState(0), WinMisc::wmsNotVisible);
}

TEST(DesktopWindows, ShakeJumpsDiagonallyAndComesBack) {
  OwnWindow window(L"shake");
  const auto start = window.Place();
  WinMisc::WindowShake(window.Handle(), 0, 10, 0);
  EXPECT_EQ(window.Place(), start);

  std::set<std::pair<LONG, LONG>> seen;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done) {
      seen.insert(window.Place());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  WinMisc::WindowShake(window.Handle(), 2, 10, 200);
  done = true;
  watcher.join();
  EXPECT_TRUE(seen.count({start.first + 10, start.second + 10}));
  EXPECT_TRUE(seen.count({start.first - 10, start.second - 10}));
  EXPECT_EQ(window.Place(), start);
}

TEST(DesktopWindows, FlashTakesItsDelaysAndLeavesTheWindowAsItWas) {
  OwnWindow window(L"flash");
  const auto started = std::chrono::steady_clock::now();
  WinMisc::WindowFlash(window.Handle(), 3, 50);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
  EXPECT_EQ(WinMisc::WindowState(window.Handle()), WinMisc::wmsNormal);
  WinMisc::WindowFlash(0, 2, 0);  // no such window: nothing happens
}

}  // namespace
}  // namespace tessaly
