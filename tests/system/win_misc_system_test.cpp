/*
 * Checks what WinMisc reports about the computer the tests run on. Real values differ between
 * machines, so most expectations are bounds, text patterns or comparisons with a second source.
 * Where the systems differ, a PerSystem pair holds the POSIX value first and the Windows value
 * second, and Here() supplies the one to compare.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

#include "base/text.h"
#include "library/system/win_misc.h"
#include "tests/support/system.h"

namespace tessaly {
namespace {

TEST(SystemInformation, ProcessorDescribesTheFirstOfAllLogicalOnes) {
  const WinMisc::TCpuInfo cpu = WinMisc::CpuInfo();
  EXPECT_EQ(cpu.Count, static_cast<int32_t>(std::thread::hardware_concurrency()));
  EXPECT_GE(cpu.SpeedGHz, 0.0);
  EXPECT_LT(cpu.SpeedGHz, 10.0);  // megahertz divided by 1000, not left as megahertz
  // regex_match must cover the whole string: the POSIX text may hold nothing else, while the
  // Windows pattern allows text on either side.
  const testing::PerSystem<std::string> identifier{R"(family \d+ model \d+ stepping \d+)",
                                                   R"(.*Family \d+ Model \d+ Stepping \d+.*)"};
  EXPECT_TRUE(std::regex_match(cpu.Identifier, std::regex(identifier.Here()))) << cpu.Identifier;
}

TEST(SystemInformation, MemoryIsInWholeMegabytes) {
  const int32_t total = WinMisc::MemTotal();
  const int32_t available = WinMisc::MemFree();
  EXPECT_GT(total, 64);
  EXPECT_LT(total, 64 * 1024 * 1024);  // not kilobytes or bytes
  EXPECT_GT(available, 0);
  EXPECT_LE(available, total);
}

// A thread spinning for the whole measurement uses user time on its own.
TEST(SystemInformation, LoadCountsUserTimeOverThreeSeconds) {
  std::atomic<bool> stop{false};
  std::thread spinner([&] {
    // Being volatile keeps the otherwise unused count from being optimised away.
    volatile unsigned long long n = 0;
    while (!stop) n = n + 1;
  });
  const auto started = std::chrono::steady_clock::now();
  const int32_t load = WinMisc::GetCpuPctUsed();
  const auto took = std::chrono::steady_clock::now() - started;
  // Must come before the join, which would otherwise wait forever on the spinning thread.
  stop = true;
  spinner.join();
  EXPECT_GE(took, std::chrono::milliseconds(3000));
  EXPECT_GT(load, 0);
  // Load adds up over the logical processors: with 4 of them the limit is 405, including 5 points
  // of slack.
  EXPECT_LE(load, 100 * static_cast<int32_t>(std::thread::hardware_concurrency()) + 5);
}

TEST(SystemInformation, NamesOfThisComputerAndUser) {
  EXPECT_FALSE(WinMisc::CurrentMachineName().empty());
  EXPECT_LE(WinMisc::CurrentMachineName().size(), 15u);
  const std::string user = WinMisc::CurrentUserName();
  // An empty name would make the comparisons below hold trivially, so the case stops here.
  ASSERT_FALSE(user.empty());
  // An empty or blank user name stands for the current user.
  EXPECT_EQ(WinMisc::DomainName(), WinMisc::DomainName(user));
  EXPECT_EQ(WinMisc::DomainName("   "), WinMisc::DomainName(user));
  EXPECT_EQ(WinMisc::DomainName("no-such-account-here"), "");
}

TEST(SystemInformation, FoldersHaveNoTrailingDelimiter) {
  const testing::PerSystem<std::string> windows{"/etc", "C:\\windows"};
  const testing::PerSystem<std::string> system{"/usr/lib", "C:\\windows\\system32"};
  // Upper-casing both sides ignores differences in case, but a trailing delimiter still fails the
  // comparison.
  EXPECT_EQ(text::UpperAscii(WinMisc::WindowsFolder()), text::UpperAscii(windows.Here()));
  EXPECT_EQ(text::UpperAscii(WinMisc::WindowsSysFolder()), text::UpperAscii(system.Here()));
  EXPECT_TRUE(std::filesystem::is_directory(WinMisc::WindowsSysFolder()));
}

TEST(SystemInformation, NoDebuggerAndA64BitBuild) {
  EXPECT_FALSE(WinMisc::IdeRunning());
  static_assert(sizeof(void*) == 8, "the expectation below is for 64-bit builds");
  // Despite the name, a 64-bit build is expected to answer false.
  EXPECT_FALSE(WinMisc::IsWin64());
}

TEST(NameLookups, LocalhostBothWays) {
  if (!testing::LocalhostNamedWithoutNetwork()) GTEST_SKIP() << testing::kNoLocalhost;
  EXPECT_EQ(WinMisc::IpFromName("localhost"), "127.0.0.1");
  EXPECT_EQ(WinMisc::IpToName("not an address"), "");
  EXPECT_EQ(WinMisc::IpFromName(""), "");
}

}  // namespace
}  // namespace tessaly
