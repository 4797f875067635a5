// File time cases that need POSIX: another process made with fork holding the file open, and
// the birth time that only statx reports. file_times_test.cpp has the cases of both systems.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "library/files/files.h"
#include "tests/support/posix/file_holder.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::TempDir;

TEST(FileTimes, TouchFailsWhileAnotherProcessHoldsTheFile) {
  TempDir dir;
  const std::string path = dir.WriteFile("held.log", "x").string();
  const TDateTime moment = EncodeDateTime({{2019, 12, 25}, {14, 30, 0, 0}});
  {
    testing::FileHolder holder(path);
    ASSERT_TRUE(holder.Opened());
    EXPECT_FALSE(Files::Touch(path, moment));
    EXPECT_FALSE(Files::Touch(std::vector<std::string>{path}, moment));
    EXPECT_NE(Files::Time(path), moment);
  }
  EXPECT_TRUE(Files::Touch(path, moment));
  EXPECT_EQ(Files::Time(path), moment);
}

TEST(FileTimes, CreationIsTheBirthTimeWhereTheFileSystemKeepsOne) {
  TempDir dir;
  const auto path = dir.WriteFile("born.txt", "x");
  struct statx sx {};
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &sx), 0);
  const statx_timestamp& expected = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  std::tm local{};
  const time_t seconds = expected.tv_sec;
  localtime_r(&seconds, &local);
  const TDateTime born = EncodeDateTime(
      {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
       {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(expected.tv_nsec / 1000000)}});

  // Setting the times changes the status-change time, never the birth time.
  const TDateTime old = EncodeDateTime({{2001, 1, 1}, {}});
  ASSERT_TRUE(Files::SetDateTimes(path.string(), old, old, old));
  TDateTime created = 0, modified = 0, accessed = 0;
  ASSERT_TRUE(Files::GetDateTimes(path.string(), created, modified, accessed));
  if (sx.stx_mask & STATX_BTIME) {
    EXPECT_DOUBLE_EQ(created, born);
  } else {
    EXPECT_GE(created, born);
  }
  EXPECT_DOUBLE_EQ(modified, old);
}

}  // namespace
}  // namespace tessaly
