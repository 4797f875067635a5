#include "library/conversion/sa_locale.h"

#include <algorithm>
#include <chrono>

#include "base/errors.h"
#include "library/conversion/date_format.h"
#include "library/conversion/float_format.h"
#include "platform/local_clock.h"
#include "platform/locale_formats.h"

namespace tessaly {

SA_Locale SA_Locale::Create() {
  throw Error(
      "SA_Locale.Create - Cannot create an instance, class contains static functions only. "
      "Usage Example : sValue := SA_Locale.StrToFloat(AValue)");
}

TFormatSettings SA_Locale::GetSouthAfricanFormats() {
  const platform::LocaleDateNames names = platform::SystemLocaleDateNames();
  TFormatSettings settings;
  settings.ShortMonthNames = names.short_month_names;
  settings.LongMonthNames = names.long_month_names;
  settings.ShortDayNames = names.short_day_names;
  settings.LongDayNames = names.long_day_names;
  if (!names.time_am.empty()) settings.TimeAMString = names.time_am;
  if (!names.time_pm.empty()) settings.TimePMString = names.time_pm;
  if (!names.long_time_format.empty()) settings.LongTimeFormat = names.long_time_format;
  settings.CurrencyString = names.currency_string;
  settings.DecimalSeparator = ".";
  settings.ThousandSeparator = ",";
  settings.DateSeparator = "/";
  settings.TimeSeparator = ":";
  settings.ShortDateFormat = "dd/MM/yyyy";
  settings.ShortTimeFormat = "HH:mm";
  // South African dates are day first whatever the machine's locale: a long date that puts the
  // month first (the C locale's "mm/dd/yy", "dddd, mmmm d, yyyy") gives way to "dd mmmm yyyy".
  if (!names.long_date_format.empty() &&
      date_format::DayBeforeMonth(names.long_date_format, settings))
    settings.LongDateFormat = names.long_date_format;
  return settings;
}

namespace {

// The number routines read only the two fixed separators, so they skip the locale lookup; the
// settings never change once made, so threads may read them together.
const TFormatSettings& NumberFormats() {
  static const TFormatSettings settings = [] {
    TFormatSettings fixed;
    fixed.DecimalSeparator = ".";
    fixed.ThousandSeparator = ",";
    return fixed;
  }();
  return settings;
}

}  // namespace

Extended SA_Locale::StrToFloat(const std::string& AValue) {
  if (const auto value = float_format::Parse(AValue, NumberFormats())) return *value;
  throw Error("'" + AValue + "' is not a valid floating point value");
}

Extended SA_Locale::StrToFloatDef(const std::string& AValue, Extended ADefault) {
  return float_format::Parse(AValue, NumberFormats()).value_or(ADefault);
}

std::string SA_Locale::FormatFloat(const std::string& AMask, Extended AValue) {
  return float_format::Mask(AMask, AValue, NumberFormats());
}

std::string SA_Locale::FloatToStr(Extended AValue) {
  return float_format::General(AValue, NumberFormats());
}

std::string SA_Locale::FormatDateTime(const std::string& AFormat, TDateTime ADateTime) {
  return date_format::Format(AFormat, ADateTime, GetSouthAfricanFormats());
}

TDateTime SA_Locale::StrToDate(const std::string& ADate) {
  const int year = platform::ToLocalTime(std::chrono::system_clock::now()).tm_year + 1900;
  if (const auto date = date_format::ParseDate(ADate, GetSouthAfricanFormats(), year)) return *date;
  throw Error("''" + ADate + "'' is not a valid date");
}

std::string SA_Locale::DateToStr(TDateTime ADate) {
  return date_format::Format("ddddd", ADate, GetSouthAfricanFormats());
}

}  // namespace tessaly
