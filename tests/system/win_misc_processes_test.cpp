#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "base/text.h"
#include "library/system/win_misc.h"
#include "tests/support/child_process.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::ChildProcess;
using Clock = std::chrono::system_clock;

// The helper copied under a name of its own, so that cases running side by side (and other
// programs) never share a process name.
class ProcessTree : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    name_ = "tree" + std::to_string(Clock::now().time_since_epoch().count() % 1000000007) + "_" +
            std::to_string(counter++) +
            (testing::ThisSystem() == testing::System::kWindows ? ".exe" : "");
    std::filesystem::copy_file(TESSALY_PROCESS_HELPER, dir_ / name_);
  }

  std::unique_ptr<ChildProcess> Start(int levels) {
    return std::make_unique<ChildProcess>(dir_ / name_,
                                          std::vector<std::string>{std::to_string(levels), "30"});
  }

  // Children appear once their parent has started them; waits up to five seconds. Wine lists a
  // process that is still being set up without a name for a moment.
  static WinMisc::TEntryList ChildrenOnceThere(uint32_t pid) {
    WinMisc::TEntryList children;
    const auto named = [&] {
      return !children.empty() && std::none_of(children.begin(), children.end(),
                                               [](const auto& e) { return e.Text.empty(); });
    };
    for (int i = 0; i < 500 && !named(); ++i) {
      WinMisc::ProcessChildList(pid, children);
      if (!named()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return children;
  }

  static bool Listed(uint32_t pid) {
    WinMisc::TEntryList all;
    WinMisc::ProcessList(all);
    return std::any_of(all.begin(), all.end(), [pid](const auto& e) { return e.Object == pid; });
  }

  testing::TempDir dir_;
  std::string name_;
};

TEST_F(ProcessTree, ListNamesEveryProcessByItsExecutableFileName) {
  const auto child = Start(1);
  const WinMisc::TListEntry expected{name_, child->Pid()};
  WinMisc::TEntryList all{{"stale", 1}};
  // A child that has not yet loaded its program still goes by its parent's name.
  for (int i = 0; i < 500; ++i) {
    WinMisc::ProcessList(all);
    if (std::find(all.begin(), all.end(), expected) != all.end()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end());
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& e) { return e.Text == "stale"; }),
            0);
  if (testing::ThisSystem() == testing::System::kPosix) {
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.Object < b.Object; }));
  }
}

TEST_F(ProcessTree, ChildListHoldsChildrenButNotGrandchildren) {
  const auto child = Start(2);
  const WinMisc::TEntryList grandchildren = ChildrenOnceThere(child->Pid());
  ASSERT_EQ(grandchildren.size(), 1u);
  EXPECT_EQ(grandchildren[0].Text, name_);
  const uint32_t grandchild = grandchildren[0].Object;
  // The grandchild outlives its parent; end it with the case.
  const auto cleanup =
      std::shared_ptr<void>(nullptr, [grandchild](void*) { WinMisc::KillProcess(grandchild); });

  WinMisc::TEntryList mine;
  WinMisc::ProcessChildList(child->Pid(), mine);
  EXPECT_EQ(mine, (WinMisc::TEntryList{{name_, grandchild}}));
  WinMisc::TEntryList none;
  WinMisc::ProcessChildList(grandchild, none);
  EXPECT_TRUE(none.empty());
}

TEST_F(ProcessTree, AnEndedProcessHasNoChildrenNorTimes) {
  const auto child = Start(1);
  const uint32_t pid = child->Pid();
  child->Kill();
  WinMisc::TEntryList list{{"stale", 1}};
  WinMisc::ProcessChildList(pid, list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(WinMisc::ProcessCreationTime(pid), 0);
  EXPECT_EQ(WinMisc::ProcessTime(pid), -1);
  EXPECT_EQ(WinMisc::ProcessTime(name_), 0);
  EXPECT_EQ(WinMisc::ProcessSID(name_), 0u);
}

// ProcessTime measures against the clock set for the test, in whole minutes, fractions dropped.
Clock::time_point g_now;
Clock::time_point TestNow() {
  return g_now;
}

TEST_F(ProcessTree, RunningTimeIsWholeMinutesSinceTheStart) {
  const auto child = Start(1);
  // The creation time is local time: compare with the C library's local time of now.
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  const TDateTime localNow =
      EncodeDateTime({{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                      {local.tm_hour, local.tm_min, local.tm_sec, 0}});
  EXPECT_NEAR(WinMisc::ProcessCreationTime(child->Pid()), localNow, 5.0 / 86400);

  // The start as the system reports it: the minute boundary lies 60 seconds after it.
  g_now = Clock::now();
  const WinMisc::TClock previous = WinMisc::SetClock(&TestNow);
  const int32_t atNow = WinMisc::ProcessTime(child->Pid());
  struct Case {
    std::chrono::seconds later;
    int32_t minutes;
  };
  // Somewhere within five seconds of now lies the start; 90 seconds on is one minute.
  EXPECT_EQ(atNow, 0);
  for (const Case c : {Case{std::chrono::seconds(90), 1}, Case{std::chrono::seconds(150), 2},
                       Case{std::chrono::seconds(-90), 1}}) {
    g_now = Clock::now() + c.later;
    EXPECT_EQ(WinMisc::ProcessTime(child->Pid()), c.minutes) << c.later.count();
    EXPECT_EQ(WinMisc::ProcessTime(text::UpperAscii(name_)), c.minutes) << c.later.count();
  }
  WinMisc::SetClock(previous);
}

TEST_F(ProcessTree, NamesFindTheFirstProcessInListOrder) {
  const auto first = Start(1);
  const auto second = Start(1);
  WinMisc::TEntryList all;
  WinMisc::ProcessList(all);
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.Text == name_; });
  ASSERT_NE(found, all.end());
  EXPECT_TRUE(found->Object == first->Pid() || found->Object == second->Pid());
  EXPECT_EQ(WinMisc::ProcessSID(text::UpperAscii(name_)), found->Object);
  EXPECT_EQ(WinMisc::ProcessSID("no such program"), 0u);
  EXPECT_EQ(WinMisc::ProcessTime("no such program"), 0);
}

TEST_F(ProcessTree, AppRunningComparesTheFileNameOnly) {
  const auto child = Start(1);
  const struct {
    std::string asked;
    bool running;
  } cases[] = {
      {name_, true},
      {text::UpperAscii(name_), true},
      {"/somewhere/else/" + name_, true},
      {"C:\\Elsewhere\\" + text::UpperAscii(name_), true},
      {name_ + "x", false},
      {"", false},
      {"/somewhere/else/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WinMisc::AppRunning(c.asked), c.running) << c.asked;
}

TEST_F(ProcessTree, KillEndsTheProcessOnce) {
  const auto child = Start(1);
  const uint32_t pid = child->Pid();
  EXPECT_TRUE(WinMisc::KillProcess(pid));
  child->Wait();
  EXPECT_FALSE(Listed(pid));
  EXPECT_FALSE(WinMisc::KillProcess(pid));
  EXPECT_FALSE(WinMisc::KillProcess(0));
}

}  // namespace
}  // namespace tessaly
