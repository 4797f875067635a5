// The processor time the load measurement reads out of /proc/stat, from fixture texts.
#include "platform/posix/proc_stat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessaly::platform::posix {
namespace {

TEST(ProcStat, UserTimeCountsUserAndNiceColumns) {
  const struct Case {
    const char* what;
    std::string text;
    long ticksPerSecond;
    std::optional<uint64_t> time;  // 100 ns units
  } cases[] = {
      // user 100 + nice 50 ticks of 1/100 s: 1.5 s; system, idle and the rest do not count.
      {"UserAndNice", "cpu  100 50 30 9000 4 0 2 0 0 0", 100, 15'000'000},
      {"OnlyTheFirstLine", "cpu  100 50 30 9000\ncpu0 7 7 7 7\n", 100, 15'000'000},
      {"AllNiced", "cpu  0 250 1 1 0 0 0 0 0 0\n", 250, 10'000'000},
      {"OtherTickUnit", "cpu  3 1 0 0\n", 1000, 40'000},
      {"NoNiceColumn", "cpu  100\n", 100, std::nullopt},
      {"NotTheSummaryLine", "cpu0 100 50 30 9000\n", 100, std::nullopt},
      {"Empty", "", 100, std::nullopt},
      {"NoTickUnit", "cpu  100 50 30 9000\n", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserTimeFromProcStat(c.text, c.ticksPerSecond), c.time) << c.what;
  }
}

}  // namespace
}  // namespace tessaly::platform::posix
