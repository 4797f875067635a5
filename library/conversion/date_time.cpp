/*
 * Turns calendar dates and times into a TDateTime and back. Both directions meet in a count of
 * days from 1 January 1970, which kEpochFrom1970 shifts to the 30 December 1899 base. The encoders
 * do not check their fields, so unchecked input has to pass IsValidDate first. DayOfWeek decodes
 * its value too, so a time that rounds up to midnight counts as the next day there as well.
 */
#include "library/conversion/date_time.h"

#include <cmath>

namespace tessaly {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1 January 1970 (H. Hinnant's civil-calendar algorithms).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day last; January and February belong to
  // the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

TDateFields CivilFromDays(int64_t z) {
  z += 719468;
  // Division truncates towards zero, so a negative z is first lowered by 146096 to land in the era
  // below: -1 gives era -1, not 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Constant-initialised, so that dates encoded while other files' statics are set up are right.
constexpr int64_t kEpochFrom1970 = DaysFromCivil(1899, 12, 30);

}  // namespace

bool IsLeapYear(int AYear) {
  return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

int DaysInMonth(int AYear, int AMonth) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : kDays[AMonth - 1];
}

bool IsValidDate(int AYear, int AMonth, int ADay) {
  // The month is tested before DaysInMonth runs, as that indexes its table without a check.
  return AYear >= 1 && AYear <= 9999 && AMonth >= 1 && AMonth <= 12 && ADay >= 1 &&
         ADay <= DaysInMonth(AYear, AMonth);
}

int64_t DaysSinceEpoch(const TDateFields& ADate) {
  return DaysFromCivil(ADate.year, static_cast<unsigned>(ADate.month),
                       static_cast<unsigned>(ADate.day)) -
         kEpochFrom1970;
}

TDateFields DateFromDays(int64_t ADays) {
  return CivilFromDays(ADays + kEpochFrom1970);
}

TDateTime EncodeDate(const TDateFields& ADate) {
  return static_cast<double>(DaysSinceEpoch(ADate));
}

double EncodeTime(const TTimeFields& ATime) {
  const int64_t ms =
      ((ATime.hour * 60LL + ATime.minute) * 60 + ATime.second) * 1000 + ATime.millisecond;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime EncodeDateTime(const TDateTimeFields& AFields) {
  const double days = EncodeDate(AFields.date);
  const double time = EncodeTime(AFields.time);
  // Before the epoch the fraction is still the time of day, so it moves away from zero.
  return days < 0 ? days - time : days + time;
}

TDateTimeFields DecodeDateTime(TDateTime AValue) {
  const double whole = std::trunc(AValue);
  auto days = static_cast<int64_t>(whole);
  // The sign is dropped because the fraction counts forward from midnight: -1.25 leaves 0.25, or
  // 21,600,000 ms, which is 06:00 on day -1.
  auto ms = static_cast<int64_t>(std::llround(std::fabs(AValue - whole) * kMsPerDay));
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    // The next calendar day; before the epoch that is one step towards zero.
    ++days;
  }
  TDateTimeFields fields;
  fields.date = DateFromDays(days);
  fields.time.millisecond = static_cast<int>(ms % 1000);
  fields.time.second = static_cast<int>(ms / 1000 % 60);
  fields.time.minute = static_cast<int>(ms / 60000 % 60);
  fields.time.hour = static_cast<int>(ms / 3600000);
  return fields;
}

int DayOfWeek(TDateTime AValue) {
  // 30 December 1899 was a Saturday.
  const int64_t days = DaysSinceEpoch(DecodeDateTime(AValue).date);
  // The 6 is Saturday's index; adding 7 after the first remainder keeps days before the epoch in
  // range: -8 gives -2, then 5, a Friday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

}  // namespace tessaly
