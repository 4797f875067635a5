#include "platform/locale_formats.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

namespace {

std::string Info(LCTYPE type) {
  wchar_t buffer[256] = {};
  const int n = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, type, buffer, 256);
  return n > 1 ? win32::Narrow(std::wstring_view(buffer, static_cast<size_t>(n - 1))) : "";
}

// Windows pattern letters to the project's: M is the month, m the minute, t the am/pm marker.
std::string FromWindowsPattern(const std::string& pattern, bool isTime) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'') {
      quoted = !quoted;
      out += '"';
      continue;
    }
    if (quoted) {
      out += c;
    } else if (c == 'M') {
      out += 'm';
    } else if (isTime && c == 'm') {
      out += 'n';
    } else if (c == 'H') {
      out += 'h';
    } else if (c == 't') {
      while (i + 1 < pattern.size() && pattern[i + 1] == 't') ++i;
      out += "ampm";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

LocaleDateNames SystemLocaleDateNames() {
  LocaleDateNames names;
  for (int i = 0; i < 12; ++i) {
    names.short_month_names[i] = Info(LOCALE_SABBREVMONTHNAME1 + i);
    names.long_month_names[i] = Info(LOCALE_SMONTHNAME1 + i);
  }
  // Windows counts from Monday; the tables here start on Sunday.
  for (int i = 0; i < 7; ++i) {
    const int windowsIndex = (i + 6) % 7;
    names.short_day_names[i] = Info(LOCALE_SABBREVDAYNAME1 + windowsIndex);
    names.long_day_names[i] = Info(LOCALE_SDAYNAME1 + windowsIndex);
  }
  names.time_am = Info(LOCALE_S1159);
  names.time_pm = Info(LOCALE_S2359);
  names.long_date_format = FromWindowsPattern(Info(LOCALE_SLONGDATE), false);
  names.long_time_format = FromWindowsPattern(Info(LOCALE_STIMEFORMAT), true);
  names.currency_string = Info(LOCALE_SCURRENCY);
  return names;
}

}  // namespace tessaly::platform
