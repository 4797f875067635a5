/*
 * Checks the conversion between calendar fields and TDateTime, a count of days from 30 December
 * 1899 with the time of day as its fraction. Known moments are encoded and decoded, then a long
 * sweep of Unix seconds goes through both directions. Midnight rounding, leap years and weekdays
 * have tests of their own.
 */
#include "library/conversion/date_time.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tessaly {
namespace {

// One moment in both forms, so that each row tests encoding and decoding against a fixed number
// and not merely against each other.
struct Known {
  TDateTimeFields fields;
  TDateTime value;
};

// Serial numbers as the day count defines them, including days before the epoch, where the
// fraction still counts the time of day forward.
const Known kKnown[] = {
    {{{1899, 12, 30}, {0, 0, 0, 0}}, 0.0},
    {{{1900, 1, 1}, {12, 0, 0, 0}}, 2.5},
    {{{2020, 5, 13}, {18, 0, 0, 0}}, 43964.75},
    {{{1899, 12, 29}, {6, 0, 0, 0}}, -1.25},
    {{{1899, 12, 28}, {18, 0, 0, 0}}, -2.75},
    {{{1700, 3, 1}, {0, 0, 0, 0}}, -72987.0},
    {{{2000, 2, 29}, {23, 59, 59, 999}}, 36585.0 + 86399999.0 / 86400000.0},
};

TEST(DateTimeTest, EncodesAndDecodesKnownMoments) {
  for (const auto& k : kKnown) {
    const auto& f = k.fields;
    SCOPED_TRACE(::testing::Message() << f.date.year << '-' << f.date.month << '-' << f.date.day
                                      << ' ' << f.time.hour << ':' << f.time.minute);
    EXPECT_DOUBLE_EQ(EncodeDateTime(f), k.value);
    const TDateTimeFields back = DecodeDateTime(k.value);
    EXPECT_EQ(back.date.year, f.date.year);
    EXPECT_EQ(back.date.month, f.date.month);
    EXPECT_EQ(back.date.day, f.date.day);
    EXPECT_EQ(back.time.hour, f.time.hour);
    EXPECT_EQ(back.time.minute, f.time.minute);
    EXPECT_EQ(back.time.second, f.time.second);
    EXPECT_EQ(back.time.millisecond, f.time.millisecond);
  }
}

TEST(DateTimeTest, TimeRoundingUpToMidnightMovesToTheNextDay) {
  const double almostDay = 1.0 - 0.2 / 86400000.0;  // 0.2 ms before midnight
  const TDateTimeFields after = DecodeDateTime(10.0 + almostDay);
  EXPECT_EQ(after.date.day, 10);  // 9 January 1900 at 24:00 is 10 January
  EXPECT_EQ(after.time.hour, 0);
  const TDateTimeFields before = DecodeDateTime(-3.0 - almostDay);  // 27 Dec, just before 24:00
  // Day -3 is 27 December; the carry must add a day and reach -2, even though the value itself
  // lies close to -4.
  EXPECT_EQ(before.date.day, 28);
  EXPECT_EQ(before.time.hour, 0);
}

TEST(DateTimeTest, RoundTripsEverySecondStepOverFourHundredYears) {
  // Unix time and back, over two hundred years either side of the epoch of Unix time.
  constexpr int64_t kUnixEpochDays = 25569;
  constexpr int64_t kYear = 365 * 86400LL;
  // The step is a week, an hour and a second, so the time of day shifts with each pass.
  for (int64_t seconds = -200 * kYear; seconds <= 200 * kYear; seconds += 86400 * 7 + 3601) {
    // Rounds down for negative seconds too, where plain division would go towards zero: -1 second
    // is day -1, second 86399.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t secondOfDay = seconds - days * 86400;
    const TDateFields date = DateFromDays(days + kUnixEpochDays);
    ASSERT_EQ(DaysSinceEpoch(date), days + kUnixEpochDays);
    ASSERT_TRUE(IsValidDate(date.year, date.month, date.day));
    const TTimeFields time{static_cast<int>(secondOfDay / 3600),
                           static_cast<int>(secondOfDay / 60 % 60),
                           static_cast<int>(secondOfDay % 60), 0};
    const TDateTime value = EncodeDateTime({date, time});
    const TDateTimeFields back = DecodeDateTime(value);
    ASSERT_EQ(DaysSinceEpoch(back.date), days + kUnixEpochDays) << seconds;
    ASSERT_EQ((back.time.hour * 60 + back.time.minute) * 60 + back.time.second, secondOfDay)
        << seconds;
    // Shows that the inexact fraction never leaks into the milliseconds.
    ASSERT_EQ(back.time.millisecond, 0) << seconds;
  }
}

TEST(DateTimeTest, CalendarRules) {
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  // Years divisible by 100 are leap years only when 400 divides them as well.
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(2021, 4, 31));
  EXPECT_FALSE(IsValidDate(2021, 13, 1));
  EXPECT_EQ(DayOfWeek(43964.5), 3);  // 13 May 2020 was a Wednesday
  // The whole part -1 decides; rounding -1.25 down to -2 would give Thursday.
  EXPECT_EQ(DayOfWeek(-1.25), 5);    // 29 December 1899 was a Friday
}

}  // namespace
}  // namespace tessaly
