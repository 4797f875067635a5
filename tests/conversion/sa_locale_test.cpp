/*
 * Holds the number and date texts of SA_Locale to one fixed notation, with a decimal point, comma
 * grouping and day before month, whatever locale the machine has. Rules that depend on settings
 * are tested one level lower, through float_format and date_format, with settings made in the
 * test. General number format is also compared with the standard library's own conversion over
 * many random values. The last tests switch the process to a German locale to show that names
 * follow it while numbers do not.
 */
#include "library/conversion/sa_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "library/conversion/date_format.h"
#include "library/conversion/float_format.h"
#include "tests/support/date_times.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"
#include "tests/support/system.h"

namespace tessaly {
namespace {

using testing::At;

using tessaly::testing::ErrorOf;

TEST(SaLocaleTest, CannotBeCreated) {
  EXPECT_EQ(ErrorOf([] { SA_Locale::Create(); }),
            "SA_Locale.Create - Cannot create an instance, class contains static functions only. "
            "Usage Example : sValue := SA_Locale.StrToFloat(AValue)");
}

// Blanks around the number are ignored, and at least one digit is needed beside the point and
// after an exponent's e. Grouping commas, hexadecimal, nan and inf are refused. A number too large
// for a double is an error, whereas one too small becomes zero.
TEST(SaLocaleTest, ReadsNumbersInTheFixedNotationOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1234.5", 1234.5},
      {" -2.5E3 ", -2500.0},
      {"+7", 7.0},
      {"5.", 5.0},
      {".25", 0.25},
      {"1e-3", 0.001},
      {"\t42\r\n", 42.0},
      {"1,234.5", std::nullopt},
      {"1234,5", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12a", std::nullopt},
      {"1 000", std::nullopt},
      {"1e999", std::nullopt},
      {"0x10", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"+-5", std::nullopt},
      {"1e+", std::nullopt},
      {"+.5e-2", 0.005},
      {"1e-999", 0.0},  // too small to hold reads as zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row reads as -99, so this default in the result can only mean that the text was refused.
    EXPECT_EQ(SA_Locale::StrToFloatDef(c.text, -99.0), c.value.value_or(-99.0));
    if (c.value)
      EXPECT_EQ(SA_Locale::StrToFloat(c.text), *c.value);
    else
      EXPECT_EQ(ErrorOf([&] { SA_Locale::StrToFloat(c.text); }),
                "'" + std::string(c.text) + "' is not a valid floating point value");
  }
}

// At most fifteen significant digits are shown, without trailing zeros. Plain notation reaches
// fifteen whole digits, so 1e14 is written out and 1e15 turns to the E form; on the small side the
// change lies between 0.00001 and 0.000001. The exponent has neither a plus sign nor leading
// zeros.
TEST(SaLocaleTest, WritesNumbersInGeneralFormat) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {0, "0"},
      {-2500, "-2500"},
      {1234.5, "1234.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {-1.5e-10, "-1.5E-10"},
      {99999.99, "99999.99"},
  };
  for (const auto& c : cases) EXPECT_EQ(SA_Locale::FloatToStr(c.value), c.text) << c.text;
}

// A double can carry any decimal of fifteen significant digits there and back, so exact equality
// is the right demand within this range of exponents.
TEST(SaLocaleTest, GeneralFormatReadsBackAsTheSameNumber) {
  // Fifteen significant digits over a sweep of magnitudes.
  int checked = 0;
  for (int exponent = -300; exponent <= 300; exponent += 7) {
    // Nines and digits next to a round number are where a wrong last digit or a missed carry would
    // show.
    for (const char* mantissa : {"1.23456789012345", "9.99999999999999", "4.00000000000001",
                                 "7.77777777777777", "1.00000000000000"}) {
      const std::string text = std::string(mantissa) + "e" + std::to_string(exponent);
      const double x = SA_Locale::StrToFloat(text);
      const std::string written = SA_Locale::FloatToStr(x);
      ASSERT_EQ(SA_Locale::StrToFloat(written), x) << text << " -> " << written;
      ASSERT_EQ(SA_Locale::StrToFloat(SA_Locale::FloatToStr(-x)), -x) << text;
      ++checked;
    }
  }
  // From -300 to 295 in steps of 7 there are 86 exponents, each with five mantissas; the count
  // proves that the loops really ran.
  EXPECT_EQ(checked, 86 * 5);
}

// The significant digits (no trailing zeros) and decimal exponent a general-format text shows.
std::pair<std::string, int> DigitsShown(std::string text) {
  if (!text.empty() && text[0] == '-') text.erase(0, 1);
  int exponent = 0;
  // A scientific text brings its own exponent; it is taken off first and corrected below by the
  // position of the first digit.
  if (const size_t e = text.find('E'); e != std::string::npos) {
    exponent = std::stoi(text.substr(e + 1));
    text.resize(e);
  }
  const size_t point = text.find('.');
  const int whole = static_cast<int>(point == std::string::npos ? text.size() : point);
  if (point != std::string::npos) text.erase(point, 1);
  // A text of zeros alone would find nothing here, so zero must not be passed in; the caller
  // filters it out.
  const size_t first = text.find_first_not_of('0');
  // Moves the exponent to the first non-zero digit. For "0.00001234" there is one whole digit and
  // five leading zeros: 1 - 1 - 5 = -5, as in 1.234E-5.
  exponent += whole - 1 - static_cast<int>(first);
  text = text.substr(first);
  // Without this "2500" and "2.5E3" would count as different digits.
  text.erase(text.find_last_not_of('0') + 1);
  return {text, exponent};
}

// The same from a conversion to 15 significant digits, correctly rounded.
std::pair<std::string, int> DigitsToFifteen(double x) {
  char text[64];
  *std::to_chars(text, text + sizeof text - 1, std::fabs(x), std::chars_format::scientific, 14)
       .ptr = 0;
  // Joins the digit before the point and the fourteen after it, stepping over the point itself, to
  // make the fifteen.
  std::string digits = std::string(1, text[0]) + std::string(text + 2, 14);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, std::atoi(std::strchr(text, 'e') + 1)};
}

TEST(SaLocaleTest, GeneralFormatShowsTheValueRoundedToFifteenDigits) {
  std::vector<double> values;
  // Values whose digits past the fifteenth lie at and around a half, with carries through nines.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // One digit here and fourteen in the loop below fill the fifteen that are kept, so the tail
    // from "past" starts exactly at the first digit to be rounded away.
    std::string mantissa = std::to_string(1 + random() % 9) + ".";
    for (int d = 0; d < 14; ++d) mantissa += static_cast<char>('0' + random() % 10);
    // Every tenth value ends in nines, so rounding up has to carry through several digits.
    if (i % 10 == 0) mantissa.replace(mantissa.size() - 4, 4, "9999");
    const char* past[] = {"4", "49", "499", "5", "50", "500", "501", "51", "6", "39", "61"};
    const std::string exponent = "e" + std::to_string(static_cast<int>(random() % 617) - 308);
    // strtod serves as a reader independent of the code under test.
    const double x = std::strtod((mantissa + past[i % 11] + exponent).c_str(), nullptr);
    // A large mantissa with exponent 308 overflows to infinity, which has no digits to compare.
    if (std::isfinite(x) && x != 0) values.push_back(x);
  }
  // Any bit pattern: subnormals and the whole range of exponents.
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double x;
    // Copying the bytes is the defined way to view a bit pattern as a double; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x) && x != 0) values.push_back(x);
  }
  // The ends of the range and values whose binary form is not quite the decimal written here.
  for (const double x :
       {std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(), 9.999999999999995e22, 0.1 + 0.2, 1e23, 5e-324})
    values.push_back(x);
  for (const double x : values) {
    const std::string written = SA_Locale::FloatToStr(x);
    // Digits and exponent are compared instead of the text, because the choice between plain and E
    // notation is tested elsewhere.
    ASSERT_EQ(DigitsShown(written), DigitsToFifteen(x)) << written;
  }
}

// The separator is inserted whole at any length, and only where there is a fraction: 2500 and 1E15
// stay without one. It must not shift the exponent or the zeros after the point.
TEST(SaLocaleTest, GeneralFormatPutsAnySeparatorAtThePoint) {
  TFormatSettings settings;
  const std::string longer(40, '#');  // far longer than any locale's
  const struct {
    double value;
    std::string separator;
    std::string text;
  } cases[] = {
      {1234.5, ",", "1234,5"},
      {-1.5e-10, ",", "-1,5E-10"},
      {0.00001234, ",", "0,00001234"},
      {2500, ",", "2500"},
      {1234.5, longer, "1234" + longer + "5"},
      {-1.5e-10, longer, "-1" + longer + "5E-10"},
      {0.00001234, longer, "0" + longer + "00001234"},
      {123456789012345678.0, longer, "1" + longer + "23456789012346E17"},
      {1e15, longer, "1E15"},
  };
  for (const auto& c : cases) {
    settings.DecimalSeparator = c.separator;
    EXPECT_EQ(float_format::General(c.value, settings), c.text) << c.text;
  }
}

// A 0 forces a digit and a # shows one only when needed, so .125 under "#.##" has no zero before
// its point. Sections divided by semicolons serve positive, negative and zero values. Semicolons
// and letters inside quotes are plain text.
TEST(SaLocaleTest, FormatsNumbersByMask) {
  struct Case {
    const char* mask;
    // The value is rounded to the mask before its section is chosen: 0.001 rounds to zero under
    // "0.00" and takes the third section, and -0.001 loses its minus. An empty negative section
    // falls back to the first one with a minus in front.
    double value;
    const char* text;
  } cases[] = {
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -1234567.891, "-1,234,567.89"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0.00", 999.999, "1,000.00"},
      {"0.00", 2.675, "2.67"},  // 2.675 is a little below 2.675 in binary
      {"000", 7, "007"},
      {"#.##", 1, "1"},
      {"#.##", 0.125, ".13"},
      {"#", 0, ""},
      {"0.0#", 3.14159, "3.14"},
      {"0.0#", 3.1, "3.1"},
      {".00", 1.5, "1.50"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E+00", 0.00012345, "1.23E-04"},
      {"0.00E-00", 1234.5, "1.23E03"},
      {"00.0e+0", 1234.5, "12.3e+2"},
      {"0.00E+00", 0, "0.00E+00"},
      {"0E+00000", 1234.5, "1E+0003"},  // an exponent has at most four digits
      {"0.00;(0.00)", -5.5, "(5.50)"},
      {"0.00;(0.00)", 5.5, "5.50"},
      {"0.00;(0.00);\"nil\"", 0, "nil"},
      {"0.00;(0.00);\"nil\"", 0.001, "nil"},
      {"0.00;;\"nil\"", -2, "-2.00"},
      {"0.00;(0.00);\"nil\";\"more\"", 0, "nil"},  // only three sections; the rest is left out
      {"\"R \"#,##0.00", 1500, "R 1,500.00"},
      {"'x;y' 0", 3, "x;y 3"},
      {"00-00", 1234, "12-34"},
      {"0.00", -0.001, "0.00"},
      {"", 0.1, "0.1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SA_Locale::FormatFloat(c.mask, c.value), c.text) << c.mask << " " << c.value;
}

// Fixed English names, so the pattern engine's cases do not depend on the machine.
TFormatSettings EnglishSettings() {
  // Only the patterns are set here; month and day names are left as a fresh TFormatSettings holds
  // them, and the tables below expect those to be English.
  TFormatSettings settings;
  settings.ShortDateFormat = "dd/MM/yyyy";
  settings.ShortTimeFormat = "HH:mm";
  settings.LongDateFormat = "d mmmm yyyy";
  settings.LongTimeFormat = "hh:nn:ss";
  return settings;
}

// A run of letters selects the form: d and dd are the day number, ddd and dddd the weekday name.
// mm means minutes after an hour and the month elsewhere, while nn is minutes in either place. The
// case of the am/pm marker in the pattern carries over to the text.
TEST(SaLocaleTest, FormatsDatesByPattern) {
  const TDateTime may13 = At(2020, 5, 13, 14, 5, 9, 42);
  struct Case {
    const char* pattern;
    TDateTime value;
    const char* text;
    // With "d-dddddd" the pattern calls itself: each of three levels writes "13-", and the next is
    // dropped, giving "13-13-13-". Without a limit the expansion would not end.
    const char* longDate = nullptr;  // in place of the settings' own
  } cases[] = {
      {"HH:mm", may13, "14:05"},
      {"dd/MM/yyyy", may13, "13/05/2020"},
      {"d/m/yy", At(2009, 3, 7), "7/3/09"},
      {"yyyy/mm/dd hh:nn:ss", may13, "2020/05/13 14:05:09"},
      {"ddd dddd mmm mmmm", may13, "Wed Wednesday May May"},
      {"ddddd", may13, "13/05/2020"},
      {"dddddd", may13, "13 May 2020"},
      {"h:mm am/pm", may13, "2:05 pm"},
      {"h:mm AM/PM", At(2020, 5, 13, 0, 30), "12:30 AM"},
      {"hh a/p", At(2020, 5, 13, 11), "11 a"},
      {"h ampm", At(2020, 5, 13, 23), "11 PM"},
      {"s.z s.zzz", may13, "9.42 9.042"},
      {"t|tt", may13, "14:05|14:05:09"},
      {"c", may13, "13/05/2020 14:05:09"},
      {"c", At(2020, 5, 13), "13/05/2020"},
      {"c", At(2020, 5, 13, 0, 0, 5), "13/05/2020 00:00:05"},  // any time at all is shown
      {"h:nn am/pm", At(2020, 5, 13, 12, 30), "12:30 pm"},     // noon is pm, as 12 not 0
      {"", At(2020, 5, 13), "13/05/2020"},
      {"'dd' \"mm\" dd", may13, "dd mm 13"},
      {"yyyy-mm-dd", At(1899, 12, 29, 6), "1899-12-29"},
      {"hh:nn", At(1899, 12, 29, 6), "06:00"},
      {"Week x", may13, "Week x"},
      // A long date naming itself is followed three levels deep, then left out.
      {"dddddd", may13, "13-13-13-", "d-dddddd"},
  };
  for (const auto& c : cases) {
    // Made afresh for each row, so that a row's own long date cannot affect the rows after it.
    TFormatSettings settings = EnglishSettings();
    if (c.longDate != nullptr) settings.LongDateFormat = c.longDate;
    EXPECT_EQ(date_format::Format(c.pattern, c.value, settings), c.text) << c.pattern;
  }
}

TEST(SaLocaleTest, DatesUseTheFixedShortFormat) {
  const TDateTime may13 = At(2020, 5, 13);
  EXPECT_EQ(SA_Locale::DateToStr(may13), "13/05/2020");
  EXPECT_EQ(SA_Locale::StrToDate("13/05/2020"), may13);
  EXPECT_EQ(SA_Locale::FormatDateTime("HH:mm", At(2020, 5, 13, 14, 5)), "14:05");
  // A date before 30 December 1899 has a negative serial number and must still format correctly.
  EXPECT_EQ(SA_Locale::DateToStr(At(1850, 1, 2)), "02/01/1850");
}

// The long date is day first whatever the machine's locale: one that writes the month first
// (the C locale's "%m/%d/%y", Windows' en-US "dddd, MMMM d, yyyy") gives way to the South
// African "dd mmmm yyyy" with the locale's month names.
TEST(SaLocaleTest, LongDatesAreDayFirstWhateverTheLocale) {
  const TDateTime may13 = At(2020, 5, 13);
  const std::string longDate = SA_Locale::FormatDateTime("dddddd", may13);
  const TFormatSettings settings = SA_Locale::GetSouthAfricanFormats();
  // Index 4 is May, as the names count from 0.
  size_t month = longDate.find(settings.LongMonthNames[4]);
  // The locale may write the month in full, shortened or as a number, so the earliest of the three
  // positions is used. A form that is absent gives npos, the largest size_t, which std::min passes
  // over.
  for (const std::string& other : {settings.ShortMonthNames[4], std::string("5")})
    month = std::min(month, longDate.find(other));
  ASSERT_NE(month, std::string::npos) << longDate;
  EXPECT_LT(longDate.find("13"), month) << longDate;
  // The process's own locale decides on POSIX; Windows reads the system default, which a test
  // cannot switch.
  if (testing::ThisSystem() != testing::System::kPosix) return;
  // LC_ALL outranks the other locale variables, so setting it alone decides the result.
  const testing::ScopedEnvironment c("LC_ALL", "C");
  EXPECT_EQ(SA_Locale::FormatDateTime("dddddd", may13), "13 May 2020");
  EXPECT_EQ(SA_Locale::FormatDateTime("dddd, dddddd", may13), "Wednesday, 13 May 2020");
}

// Which system long dates SA_Locale may adopt: only those that write the day first.
TEST(SaLocaleTest, AdoptsOnlyDayFirstSystemLongDates) {
  struct Case {
    const char* longDate;
    bool adopted;
  } cases[] = {
      {"d mmmm yyyy", true},       {"dd.mm.yyyy", true},
      {"dddd, d mmmm yyyy", true}, {"mm/dd/yy", false},
      {"yyyy/mm/dd", false},       {"dddd, mmmm d, yyyy", false},  // month by name first
  };
  for (const auto& c : cases)
    EXPECT_EQ(date_format::DayBeforeMonth(c.longDate, EnglishSettings()), c.adopted) << c.longDate;
}

// The third argument is the current year, fixed at 2026 so that the results do not age. It fills
// in a missing year and places two-digit ones in the hundred years from 1976 to 2075: 75 becomes
// 2075 and 76 becomes 1976. Full years have four digits at most.
TEST(SaLocaleTest, ReadsDatesDayMonthYear) {
  const TFormatSettings settings = EnglishSettings();
  struct Case {
    const char* text;
    std::optional<TDateTime> value;
  } cases[] = {
      {"13/05/2020", At(2020, 5, 13)},
      {" 1/2/2003 ", At(2003, 2, 1)},
      {"29/02/2024", At(2024, 2, 29)},
      {"13/05", At(2026, 5, 13)},
      {"13/05/20", At(2020, 5, 13)},
      {"13/05/80", At(1980, 5, 13)},
      {"1/1/75", At(2075, 1, 1)},
      {"1/1/76", At(1976, 1, 1)},
      {"05/13/2020", std::nullopt},
      {"29/02/2023", std::nullopt},
      {"13-05-2020", std::nullopt},
      {"13/05/2020 10:00", std::nullopt},
      {"13", std::nullopt},
      {"", std::nullopt},
      {"1/2/3/4", std::nullopt},
      {"0/1/2020", std::nullopt},
      {"13//2020", std::nullopt},
      {"13/05/20200", std::nullopt},
      {"1/1/20001", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(date_format::ParseDate(c.text, settings, 2026), c.value) << c.text;
  EXPECT_EQ(ErrorOf([] { SA_Locale::StrToDate("31/02/2020"); }),
            "''31/02/2020'' is not a valid date");
}

// The process and the C library both set to a locale whose decimal separator is a comma.
class CommaLocaleTest : public ::testing::Test {
 protected:
  // Systems spell the same locale differently, so names are tried until one is accepted; a refused
  // name leaves the C library's locale unchanged.
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de-DE", "German_Germany.1252"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        // setlocale does not touch the environment, so code that reads LC_ALL for itself needs the
        // same name put there.
        environment_.emplace("LC_ALL", name);
        return;
      }
    }
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, and its steps
    // do no harm when nothing was set.
    GTEST_SKIP() << "no German locale is installed (scripts/setup.sh test generates de_DE.UTF-8)";
  }
  void TearDown() override {
    environment_.reset();
    // "C" is the locale a program starts with, so later tests are not left reading and printing
    // commas.
    std::setlocale(LC_ALL, "C");
  }

 private:
  // Optional because the name is known only once SetUp has found it, and because TearDown must end
  // it at a set moment.
  std::optional<testing::ScopedEnvironment> environment_;
};

TEST_F(CommaLocaleTest, NumbersKeepThePoint) {
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // If the C library did not print a comma, the checks below would pass without proving anything.
  ASSERT_STREQ(probe, "1,5") << "the C library's own locale must use a comma here";
  EXPECT_EQ(SA_Locale::StrToFloat("1234.5"), 1234.5);
  // Even here a comma is refused and the default comes back; the locale must not widen what is
  // read.
  EXPECT_EQ(SA_Locale::StrToFloatDef("1234,5", 0), 0);
  EXPECT_EQ(SA_Locale::FloatToStr(0.1), "0.1");
  EXPECT_EQ(SA_Locale::FormatFloat("#,##0.00", 1234567.891), "1,234,567.89");
  EXPECT_EQ(SA_Locale::DateToStr(At(2020, 5, 13)), "13/05/2020");
  EXPECT_EQ(SA_Locale::StrToDate("13/05/2020"), At(2020, 5, 13));
}

#ifndef _WIN32
// Windows takes its names from the system default locale, which a test cannot switch.
TEST_F(CommaLocaleTest, NamesComeFromTheProcessLocale) {
  // The settings mix two sources: names come from the process locale, while the separator and the
  // short date stay fixed.
  const TFormatSettings settings = SA_Locale::GetSouthAfricanFormats();
  EXPECT_EQ(settings.LongMonthNames[4], "Mai");
  EXPECT_EQ(settings.LongDayNames[3], "Mittwoch");
  EXPECT_EQ(settings.DecimalSeparator, ".");
  EXPECT_EQ(settings.ShortDateFormat, "dd/MM/yyyy");
  EXPECT_EQ(SA_Locale::FormatDateTime("dddd d mmmm", At(2020, 5, 13)), "Mittwoch 13 Mai");
  // The German long date writes the day first, so it is adopted as it stands and not replaced by
  // the South African one.
  EXPECT_EQ(SA_Locale::FormatDateTime("dddddd", At(2020, 5, 13)), "13.05.2020");
}
#endif

}  // namespace
}  // namespace tessaly
