#pragma once

#include <cstdint>

namespace tessaly {

// Days since 30 December 1899 in the whole part, the time of day as the fraction; local time.
// Before that day the value is negative, yet the fraction still counts forward from midnight:
// -1.25 is 29 December 1899, 06:00.
using TDateTime = double;

struct TDateFields {
  int year = 1899;
  int month = 12;  // 1..12
  int day = 30;    // 1..31
};

struct TTimeFields {
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..59
  int millisecond = 0;  // 0..999
};

struct TDateTimeFields {
  TDateFields date;
  TTimeFields time;
};

bool IsLeapYear(int AYear);
int DaysInMonth(int AYear, int AMonth);
bool IsValidDate(int AYear, int AMonth, int ADay);

// Days from 30 December 1899 to the given day of the proleptic Gregorian calendar.
int64_t DaysSinceEpoch(const TDateFields& ADate);
TDateFields DateFromDays(int64_t ADays);

// The fields must be valid; out-of-range fields give an unspecified day.
TDateTime EncodeDate(const TDateFields& ADate);
double EncodeTime(const TTimeFields& ATime);  // 0 <= result < 1
TDateTime EncodeDateTime(const TDateTimeFields& AFields);

// Rounds to the nearest millisecond; a time that rounds up to midnight moves to the next day.
TDateTimeFields DecodeDateTime(TDateTime AValue);

// 0 is Sunday, as the day-name tables are ordered.
int DayOfWeek(TDateTime AValue);

}  // namespace tessaly
