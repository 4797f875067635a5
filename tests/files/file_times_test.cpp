#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "library/files/files.h"
#include "tests/support/date_times.h"
#include "tests/support/error_of.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::At;

using testing::TempDir;

constexpr const char* kInvalidText = "Files.Touch() - Invalid DateTime string (dd/mm/yyyy hh:nn)";

struct Times {
  TDateTime created = -1, modified = -1, accessed = -1;
  bool ok = false;
};

Times TimesOf(const std::filesystem::path& path) {
  Times t;
  t.ok = Files::GetDateTimes(path.string(), t.created, t.modified, t.accessed);
  return t;
}

// Millisecond fields of a moment, so that a failure reads as a date and not as a fraction.
std::string Show(TDateTime value) {
  const auto f = DecodeDateTime(value);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.date.year, f.date.month,
                f.date.day, f.time.hour, f.time.minute, f.time.second, f.time.millisecond);
  return text;
}

// Wine stamps the present as the last-access time when it opens a file to read its times, so
// the access time read back is never the one set there.
const testing::PerSystem<bool> kAccessTimeReadsBack{true, true, false};

// A file whose three times are set to known moments of 2001, so that any change shows.
class FileTimesTest : public ::testing::Test {
 protected:
  std::filesystem::path MakeFile(const std::string& name) {
    const auto path = dir_.WriteFile(name, "data");
    EXPECT_TRUE(Files::SetDateTimes(path.string(), kCreated, kModified, kAccessed));
    return path;
  }
  // Read-only for everyone (the read-only attribute on Windows).
  std::filesystem::path MakeReadOnlyFile(const std::string& name) {
    const auto path = MakeFile(name);
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    return path;
  }

  const TDateTime kCreated = At(2001, 2, 3, 4, 5, 6, 70);
  const TDateTime kModified = At(2001, 5, 6, 7, 8, 10, 0);
  const TDateTime kAccessed = At(2001, 8, 9, 10, 11, 12, 130);
  TempDir dir_;
};

// ---- the date text -------------------------------------------------------------------------

TEST_F(FileTimesTest, TouchReadsTheDateText) {
  const struct {
    std::string text;
    TDateTime stored;  // 0: the text is refused
  } cases[] = {
      {"25/12/2019 14:30", At(2019, 12, 25, 14, 30)},
      // Blanks after the date are dropped; seconds after the minute are ignored.
      {"25/12/2019  14:30:45", At(2019, 12, 25, 14, 30)},
      {"5/1/2020 7:5", At(2020, 1, 5, 7, 5)},
      {"29/02/2020 23:59", At(2020, 2, 29, 23, 59)},
      {"25/12/2019", 0},        // no time
      {"31/02/2020 10:00", 0},  // no such day
      {"29/02/2019 10:00", 0},  // not a leap year
      {"25/12/2019 24:00", 0},  // no such hour
      {"25/12/2019 10:60", 0},  // no such minute
      {"25/13/2019 10:00", 0},  // no such month
      {"25-12-2019 14:30", 0},  // a missing separator leaves an empty piece
      {"25/12/2019 14", 0},
      {"xx/12/2019 14:30", 0},
      {"25/12/2019 14:3x", 0},
      {"25/12/0 14:30", 0},  // year 0
      {"", 0},
  };
  for (const auto& c : cases) {
    const auto path = MakeFile("touched.txt");
    const std::vector<std::string> masks{path.string()};
    if (c.stored == 0) {
      EXPECT_EQ(testing::ErrorOf([&] { Files::Touch(path.string(), c.text); }), kInvalidText)
          << c.text;
      EXPECT_EQ(testing::ErrorOf([&] { Files::Touch(masks, c.text); }), kInvalidText) << c.text;
      EXPECT_EQ(Show(TimesOf(path).modified), Show(kModified)) << "touched anyway: " << c.text;
    } else {
      EXPECT_TRUE(Files::Touch(path.string(), c.text)) << c.text;
      EXPECT_EQ(Show(TimesOf(path).modified), Show(c.stored)) << c.text;
      // The directory search reads the same local moment.
      EXPECT_DOUBLE_EQ(Files::Time(path.string()), c.stored) << c.text;
    }
  }
}

// ---- the DOS stamp -------------------------------------------------------------------------

TEST_F(FileTimesTest, TouchKeepsWholeEvenSecondsFrom1980To2107) {
  const struct {
    TDateTime moment;
    TDateTime stored;  // 0: refused, the file keeps its time
  } cases[] = {
      {At(2019, 12, 25, 14, 30, 45, 900), At(2019, 12, 25, 14, 30, 44)},
      {At(2019, 12, 25, 14, 30, 44, 999), At(2019, 12, 25, 14, 30, 44)},
      {At(2019, 12, 25, 0, 0, 1), At(2019, 12, 25, 0, 0, 0)},
      {At(1980, 1, 1, 12, 0, 0), At(1980, 1, 1, 12, 0, 0)},
      {At(1975, 6, 1, 12, 0, 0), 0},
      {At(1979, 12, 31, 23, 59, 58), 0},
      {At(2108, 1, 1, 12, 0, 0), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e300, 0},
  };
  for (const auto& c : cases) {
    const auto path = MakeFile("stamped.txt");
    EXPECT_EQ(Files::Touch(path.string(), c.moment), c.stored != 0) << Show(c.stored);
    const Times after = TimesOf(path);
    ASSERT_TRUE(after.ok);
    EXPECT_EQ(Show(after.modified), Show(c.stored != 0 ? c.stored : kModified));
    // Only the last-write time moves.
    if (kAccessTimeReadsBack.Here()) {
      EXPECT_EQ(Show(after.accessed), Show(kAccessed));
    }
    EXPECT_EQ(after.created, TimesOf(path).created);
  }
}

TEST_F(FileTimesTest, TouchWithoutAMomentTakesThePresent) {
  const auto path = MakeFile("now.txt");
  const auto reference = dir_.WriteFile("reference.txt", "x");  // written just now
  EXPECT_TRUE(Files::Touch(path.string()));
  EXPECT_NEAR(Files::Time(path.string()), Files::Time(reference.string()), 10.0 / 86400);

  const auto other = MakeFile("other.txt");
  EXPECT_TRUE(Files::Touch(std::vector<std::string>{other.string()}));
  EXPECT_NEAR(Files::Time(other.string()), Files::Time(reference.string()), 10.0 / 86400);
}

TEST_F(FileTimesTest, TouchFailsForWhatCannotBeWritten) {
  const TDateTime moment = At(2019, 12, 25, 14, 30);
  EXPECT_FALSE(Files::Touch((dir_ / "missing.txt").string(), moment));
  EXPECT_FALSE(Files::Touch(dir_.MakeDir("folder").string(), moment));

  // Open elsewhere: a write without sharing cannot begin, even for this process's own handle.
  const auto held = MakeFile("held.txt");
  {
    std::ifstream holder(held);
    ASSERT_TRUE(holder.is_open());
    EXPECT_FALSE(Files::Touch(held.string(), moment));
    EXPECT_FALSE(Files::Touch(held.string(), "25/12/2019 14:30"));
  }
  EXPECT_EQ(Show(TimesOf(held).modified), Show(kModified));
  EXPECT_TRUE(Files::Touch(held.string(), moment));

  // Read-only: refused to every user, an administrator (root) included.
  const auto readOnly = MakeReadOnlyFile("read-only.txt");
  EXPECT_FALSE(Files::Touch(readOnly.string(), moment));
  EXPECT_EQ(Show(TimesOf(readOnly).modified), Show(kModified));
}

// ---- masks ---------------------------------------------------------------------------------

TEST_F(FileTimesTest, TouchOfMasksTouchesMatchingFilesOnly) {
  const TDateTime moment = At(2019, 12, 25, 14, 30);
  const auto a = MakeFile("logs/a.log");
  const auto b = MakeFile("logs/b.log");
  const auto other = MakeFile("logs/c.txt");
  dir_.MakeDir("logs/folder.log");
  const std::string logs = (dir_ / "logs").string() + "/";

  EXPECT_TRUE(Files::Touch(std::vector<std::string>{}, moment));
  // A mask that matches nothing, or only folders, changes nothing and fails nothing.
  EXPECT_TRUE(Files::Touch(std::vector<std::string>{logs + "*.none", logs + "folder*"}, moment));
  EXPECT_EQ(Show(TimesOf(a).modified), Show(kModified));

  EXPECT_TRUE(Files::Touch(std::vector<std::string>{logs + "*.log"}, moment));
  EXPECT_EQ(Show(TimesOf(a).modified), Show(moment));
  EXPECT_EQ(Show(TimesOf(b).modified), Show(moment));
  EXPECT_EQ(Show(TimesOf(other).modified), Show(kModified));

  // A file that fails makes the result false; the others are still touched.
  const TDateTime later = At(2020, 1, 2, 3, 4);
  std::ifstream holder(a);
  ASSERT_TRUE(holder.is_open());
  EXPECT_FALSE(Files::Touch(std::vector<std::string>{logs + "?.log", logs + "c.txt"}, later));
  EXPECT_EQ(Show(TimesOf(a).modified), Show(moment));
  EXPECT_EQ(Show(TimesOf(b).modified), Show(later));
  EXPECT_EQ(Show(TimesOf(other).modified), Show(later));
  // A moment no DOS stamp holds fails for every file it meets.
  EXPECT_FALSE(Files::Touch(std::vector<std::string>{logs + "b.log"}, At(1975, 1, 1)));
  EXPECT_TRUE(Files::Touch(std::vector<std::string>{logs + "*.none"}, At(1975, 1, 1)));
}

TEST_F(FileTimesTest, TouchOfAMaskWithoutAFolderWorksInTheCurrentDirectory) {
  const auto inside = MakeFile("work/today.log");
  const auto outside = MakeFile("today.log");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_ / "work");
  const bool touched = Files::Touch(std::vector<std::string>{"*.log"}, "25/12/2019 14:30");
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(touched);
  EXPECT_EQ(Show(TimesOf(inside).modified), Show(At(2019, 12, 25, 14, 30)));
  EXPECT_EQ(Show(TimesOf(outside).modified), Show(kModified));
}

// ---- all three times -----------------------------------------------------------------------

TEST_F(FileTimesTest, SetThenGetGivesTheMomentsBackToTheMillisecond) {
  const auto path = dir_.WriteFile("precise.txt", "x");
  const TDateTime created = At(2003, 4, 5, 6, 7, 8, 901);
  const TDateTime modified = At(2021, 6, 15, 13, 45, 27, 123);
  const TDateTime accessed = At(2022, 1, 2, 3, 4, 5, 678);
  ASSERT_TRUE(Files::SetDateTimes(path.string(), created, modified, accessed));
  const Times t = TimesOf(path);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(Show(t.modified), Show(modified));
  if (kAccessTimeReadsBack.Here()) {
    EXPECT_EQ(Show(t.accessed), Show(accessed));
  }
  // Linux keeps no settable birth time: the creation time stays the file's own (its birth, or
  // else its last status change, both of them now). Wine keeps none either and reports the
  // last-write time as the creation time.
  enum class Creation { kAsSet, kTheFilesOwn, kLastWrite };
  const testing::PerSystem<Creation> creation{Creation::kTheFilesOwn, Creation::kAsSet,
                                              Creation::kLastWrite};
  switch (creation.Here()) {
    case Creation::kAsSet:
      EXPECT_EQ(Show(t.created), Show(created));
      break;
    case Creation::kTheFilesOwn:
      EXPECT_GT(t.created, At(2024, 1, 1)) << Show(t.created);
      break;
    case Creation::kLastWrite:
      EXPECT_EQ(Show(t.created), Show(modified));
      break;
  }
  // The last-write time through the directory search: the same moment, to the even second.
  EXPECT_DOUBLE_EQ(Files::Time(path.string()), At(2021, 6, 15, 13, 45, 26));
}

TEST_F(FileTimesTest, SetDateTimesWritesNothingOutside1601To9999) {
  const TDateTime good = At(2010, 1, 1, 12, 0, 0);
  const TDateTime bad[] = {
      At(1600, 12, 31, 23, 59, 59, 999),       At(1, 1, 1),
      At(9999, 12, 31, 23, 59, 59, 999) + 1,   std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(), -1e12};
  for (const TDateTime b : bad) {
    for (int slot = 0; slot < 3; ++slot) {
      const auto path = MakeFile("range.txt");
      const Times before = TimesOf(path);
      EXPECT_FALSE(Files::SetDateTimes(path.string(), slot == 0 ? b : good, slot == 1 ? b : good,
                                       slot == 2 ? b : good))
          << b << " as time " << slot;
      const Times after = TimesOf(path);
      EXPECT_EQ(Show(after.modified), Show(before.modified)) << b << " as time " << slot;
      if (kAccessTimeReadsBack.Here()) {
        EXPECT_EQ(Show(after.accessed), Show(before.accessed)) << b << " as time " << slot;
      }
      EXPECT_EQ(Show(after.created), Show(before.created)) << b << " as time " << slot;
    }
  }
}

// A moment the file system cannot keep is not set: ext4 clamps to 1901..2446 without an error,
// so there the far moments fail and the file keeps its times; where a moment is kept, it reads
// back as set. Wine writes through to the Linux file system and reports the clamped times as
// set: there only the moments every file system keeps are asked for.
TEST_F(FileTimesTest, SetDateTimesSucceedsOnlyWhereTheFileSystemKeepsTheMoment) {
  const testing::PerSystem<bool> rangeChecked{true, true, false};
  const TDateTime moments[] = {At(2020, 6, 1, 12, 0, 0), At(1601, 1, 2, 12, 0, 0),
                               At(1850, 3, 4, 5, 6, 7), At(2500, 6, 1, 12, 0, 0),
                               At(9999, 12, 31, 12, 0, 0)};
  const auto asked =
      std::span<const TDateTime>(moments).first(rangeChecked.Here() ? std::size(moments) : 1);
  for (const TDateTime moment : asked) {
    const auto path = MakeFile("far.txt");
    const Times before = TimesOf(path);
    const bool set = Files::SetDateTimes(path.string(), moment, moment, moment);
    const Times after = TimesOf(path);
    EXPECT_EQ(Show(after.modified), Show(set ? moment : before.modified)) << Show(moment);
    if (kAccessTimeReadsBack.Here()) {
      EXPECT_EQ(Show(after.accessed), Show(set ? moment : before.accessed)) << Show(moment);
    }
  }
  // The present is kept everywhere.
  EXPECT_TRUE(
      Files::SetDateTimes(MakeFile("near.txt").string(), moments[0], moments[0], moments[0]));
}

TEST_F(FileTimesTest, FailuresOfGetAndSet) {
  Times missing{7, 7, 7};
  EXPECT_FALSE(Files::GetDateTimes((dir_ / "missing").string(), missing.created, missing.modified,
                                   missing.accessed));
  EXPECT_EQ(missing.created, 0);
  EXPECT_EQ(missing.modified, 0);
  EXPECT_EQ(missing.accessed, 0);
  EXPECT_FALSE(TimesOf(dir_.MakeDir("folder")).ok);

  const TDateTime t = At(2010, 1, 1);
  EXPECT_FALSE(Files::SetDateTimes((dir_ / "missing").string(), t, t, t));
  const auto readOnly = MakeReadOnlyFile("read-only.txt");
  EXPECT_FALSE(Files::SetDateTimes(readOnly.string(), t, t, t));
  EXPECT_EQ(Show(TimesOf(readOnly).modified), Show(kModified));
  // Reading needs no write right.
  EXPECT_TRUE(TimesOf(readOnly).ok);
}

}  // namespace
}  // namespace tessaly
