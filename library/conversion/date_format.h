#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/conversion/date_time.h"
#include "library/conversion/format_settings.h"

// Date-time values to text by a pattern, and dates read back, with the names and separators of a
// TFormatSettings value.
namespace tessaly::date_format {

// Pattern letters (any case): d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes straight after
// an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm; "/" and ":" give the
// date and time separators; quoted text is copied. An empty pattern is "c".
std::string Format(std::string_view APattern, TDateTime AValue, const TFormatSettings& ASettings);

// Whether a long date pattern writes the day of the month before the month, by number or name.
bool DayBeforeMonth(std::string_view ALongDate, TFormatSettings ASettings);

// Day, month and year in the order of the short date format, separated by the date separator.
// A missing year is ACurrentYear; a year of one or two digits falls in the settings' window.
std::optional<TDateTime> ParseDate(std::string_view AText, const TFormatSettings& ASettings,
                                   int ACurrentYear);

}  // namespace tessaly::date_format
