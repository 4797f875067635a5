/*
 * Writes date-time values by a pattern and reads short dates back. Format makes a Formatter, which
 * decodes the value once; its Run walks the pattern and appends to one Output, calling itself for
 * letters that stand for a whole format from the settings, and Take hands the text over at the
 * end. ParseDate works apart from this: it collects two or three numbers and gives them the order
 * that DateOrder finds in the short date format. DayBeforeMonth formats a known date and looks at
 * the result.
 */
#include "library/conversion/date_format.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/text.h"

namespace tessaly::date_format {

namespace {

// The text being built. Appending a character is inlined and checks one bound; a
// std::string's push_back is a call per character, which dominated the log's time stamp.
class Output {
 public:
  Output() : data_(32, '\0') {}

  // Room for `n` more characters, which the caller fills.
  char* Extend(size_t n) {
    // size_ never exceeds data_.size(), so the subtraction cannot wrap. The pointer returned holds
    // only until the next Extend, since Grow may move the buffer.
    if (data_.size() - size_ < n) Grow(n);
    char* at = data_.data() + size_;
    size_ += n;
    return at;
  }
  void Put(char c) { *Extend(1) = c; }
  void Put(std::string_view text) {
    // Separators are one character; a copy call costs more than the character.
    if (text.size() == 1) return Put(text.front());
    text.copy(Extend(text.size()), text.size());
  }

  std::string Take() {
    // Cuts off the unused filler behind the written characters. Call it once, last: size_ is not
    // reset when the buffer moves out.
    data_.resize(size_);
    return std::move(data_);
  }

 private:
  // Out of line, so that the common path of Put stays small enough to inline.
  void Grow(size_t more);

  // Its length is the room available; size_ counts the characters written so far.
  std::string data_;
  size_t size_ = 0;
};

void Output::Grow(size_t more) {
  // Doubling what is needed keeps growth rare: a full 32 characters and one more give room for 66.
  data_.resize(2 * (size_ + more));
}

void AppendNumber(Output& out, int value, int width) {
  // Days, months, hours, minutes and seconds, and four-digit years: the common cases, without a
  // loop.
  if (value >= 0 && value < 100 && width <= 2) {
    // width is a minimum: 7 gives "7" at width 1 and "07" at width 2, while 12 is written in full
    // at either.
    if (value < 10 && width < 2) {
      out.Put(static_cast<char>('0' + value));
      return;
    }
    char* at = out.Extend(2);
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
    return;
  }
  if (value >= 1000 && value < 10000 && width <= 4) {
    char* at = out.Extend(4);
    at[0] = static_cast<char>('0' + value / 1000);
    at[1] = static_cast<char>('0' + value / 100 % 10);
    at[2] = static_cast<char>('0' + value / 10 % 10);
    at[3] = static_cast<char>('0' + value % 10);
    return;
  }
  // The general case fills the buffer from its end: year 987 at width 4 becomes "0987" and 5
  // milliseconds at width 3 "005". A minus sign comes on top of the width.
  char digits[24];
  char* p = digits + sizeof digits;
  auto v = static_cast<unsigned>(value < 0 ? -value : value);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (digits + sizeof digits - p < width) *--p = '0';
  if (value < 0) *--p = '-';
  out.Put(std::string_view(p, static_cast<size_t>(digits + sizeof digits - p)));
}

// Where the last am/pm marker of the pattern begins (outside quotes); an hour before it is on
// the twelve-hour clock.
size_t LastAmPmMarker(std::string_view pattern) {
  // The last marker is enough: an hour has some marker after it exactly when it stands before the
  // last one.
  size_t last = std::string_view::npos;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == 'a' || c == 'A') {
      const std::string_view rest = pattern.substr(i);
      if (text::StartsWithIgnoringAsciiCase(rest, "am/pm") ||
          text::StartsWithIgnoringAsciiCase(rest, "a/p") ||
          text::StartsWithIgnoringAsciiCase(rest, "ampm")) {
        last = i;
      }
    }
  }
  return last;
}

// Nested formats share the decoded fields and the output, so their text lands in place. The
// settings are held by reference and must outlive the object.
class Formatter {
 public:
  Formatter(TDateTime value, const TFormatSettings& settings)
      : value_(value), fields_(DecodeDateTime(value)), settings_(settings) {}

  void Run(std::string_view pattern, int depth) {
    // Nested formats may refer to each other; a bound keeps a bad setting from looping.
    if (depth > 3) return;
    // This holds for nested formats too: an empty ShortDateFormat leads back to "c" until the
    // depth bound ends it.
    if (pattern.empty()) pattern = "c";
    const size_t lastAmPm = LastAmPmMarker(pattern);
    char lastToken = ' ';
    size_t i = 0;
    while (i < pattern.size()) {
      const char starter = pattern[i];
      char token = text::UpperAscii(starter);
      if (token >= 'A' && token <= 'Z') {
        // Only letters change lastToken, so the colon in "hh:mm" does not hide the hour and "mm"
        // means minutes. In "dd/mm hh:mm" the first "mm" is still the month.
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      // Measures the run of the same character, in the same case, and moves i past it. Each letter
      // case that uses it must call it exactly once.
      const auto count = [&] {
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == starter) ++n;
        i += n;
        return static_cast<int>(n);
      };
      const auto& date = fields_.date;
      const auto& time = fields_.time;
      switch (token) {
        case 'Y': {
          const int n = count();
          if (n <= 2)
            AppendNumber(out_, date.year % 100, 2);
          else
            AppendNumber(out_, date.year, 4);
          break;
        }
        case 'M': {
          // Months count from 1 and the name tables from 0, hence the - 1 below; DayOfWeek is used
          // as an index unchanged.
          const int n = count();
          if (n <= 2)
            AppendNumber(out_, date.month, n);
          else if (n == 3)
            out_.Put(settings_.ShortMonthNames[static_cast<size_t>(date.month - 1)]);
          else
            out_.Put(settings_.LongMonthNames[static_cast<size_t>(date.month - 1)]);
          break;
        }
        case 'D': {
          const int n = count();
          if (n <= 2)
            AppendNumber(out_, date.day, n);
          else if (n == 3)
            out_.Put(settings_.ShortDayNames[static_cast<size_t>(DayOfWeek(value_))]);
          else if (n == 4)
            out_.Put(settings_.LongDayNames[static_cast<size_t>(DayOfWeek(value_))]);
          else if (n == 5)
            Run(settings_.ShortDateFormat, depth + 1);
          else
            Run(settings_.LongDateFormat, depth + 1);
          break;
        }
        case 'H': {
          // Kept before count() moves i, to compare the hour's own position with the marker's.
          const size_t start = i;
          const int n = count();
          int hour = time.hour;
          if (lastAmPm != std::string_view::npos && lastAmPm > start) {
            // On the twelve-hour clock 0 and 12 both become 12, and 13 becomes 1.
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          AppendNumber(out_, hour, n >= 2 ? 2 : 1);
          break;
        }
        case 'N':
          AppendNumber(out_, time.minute, count() >= 2 ? 2 : 1);
          break;
        case 'S':
          AppendNumber(out_, time.second, count() >= 2 ? 2 : 1);
          break;
        case 'Z':
          AppendNumber(out_, time.millisecond, count() >= 2 ? 3 : 1);
          break;
        case 'T':
          Run(count() == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, depth + 1);
          break;
        case 'C':
          // Called only to move past the run; without it the loop would stay on this letter.
          count();
          Run(settings_.ShortDateFormat, depth + 1);
          // At midnight the date stands alone; milliseconds by themselves do not bring the time
          // in.
          if (time.hour != 0 || time.minute != 0 || time.second != 0) {
            out_.Put(' ');
            Run(settings_.LongTimeFormat, depth + 1);
          }
          break;
        case 'A': {
          // "am/pm" and "a/p" are copied out of the pattern, which keeps their case: "AM/PM" gives
          // "PM" in the afternoon. "ampm" takes the settings' strings, and another "a" is plain
          // text.
          const bool pm = time.hour >= 12;
          const std::string_view rest = pattern.substr(i);
          if (text::StartsWithIgnoringAsciiCase(rest, "am/pm")) {
            out_.Put(pattern.substr(pm ? i + 3 : i, 2));
            i += 5;
          } else if (text::StartsWithIgnoringAsciiCase(rest, "a/p")) {
            out_.Put(pattern[pm ? i + 2 : i]);
            i += 3;
          } else if (text::StartsWithIgnoringAsciiCase(rest, "ampm")) {
            out_.Put(pm ? settings_.TimePMString : settings_.TimeAMString);
            i += 4;
          } else {
            out_.Put(starter);
            ++i;
          }
          break;
        }
        case '/':
          out_.Put(settings_.DateSeparator);
          ++i;
          break;
        case ':':
          out_.Put(settings_.TimeSeparator);
          ++i;
          break;
        case '"':
        case '\'': {
          // An unclosed quote runs to the end of the pattern; i then lands one past its size,
          // which ends the loop.
          const size_t close = pattern.find(starter, i + 1);
          const size_t stop = close == std::string_view::npos ? pattern.size() : close;
          out_.Put(pattern.substr(i + 1, stop - i - 1));
          i = stop + 1;
          break;
        }
        default:
          out_.Put(starter);
          ++i;
          break;
      }
    }
  }

  std::string Take() { return out_.Take(); }

 private:
  TDateTime value_;
  TDateTimeFields fields_;
  const TFormatSettings& settings_;
  Output out_;
};

// The order matters: DateOrder casts its indexes 0, 1 and 2 to these values.
enum class Part { kDay, kMonth, kYear };

// The order of day, month and year in a short date format.
std::array<Part, 3> DateOrder(std::string_view format) {
  std::array<Part, 3> order{Part::kDay, Part::kMonth, Part::kYear};
  size_t n = 0;
  bool seen[3] = {false, false, false};
  for (const char c : format) {
    const char u = text::UpperAscii(c);
    const int index = u == 'D' ? 0 : u == 'M' ? 1 : u == 'Y' ? 2 : -1;
    if (index < 0 || seen[index]) continue;
    seen[index] = true;
    order[n++] = static_cast<Part>(index);
    if (n == 3) break;
  }
  // A format without all three letters may have overwritten part of `order`, so a fresh default is
  // returned.
  return n == 3 ? order : std::array<Part, 3>{Part::kDay, Part::kMonth, Part::kYear};
}

}  // namespace

std::string Format(std::string_view APattern, TDateTime AValue, const TFormatSettings& ASettings) {
  Formatter formatter(AValue, ASettings);
  formatter.Run(APattern, 0);
  return formatter.Take();
}

std::optional<TDateTime> ParseDate(std::string_view AText, const TFormatSettings& ASettings,
                                   int ACurrentYear) {
  // The digit count is kept because "20" is placed in a century while "0020" is the year 20.
  struct Number {
    int value;
    int digits;
  };
  std::vector<Number> numbers;
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < AText.size() && static_cast<unsigned char>(AText[i]) <= ' ') ++i;
  };
  const std::string_view separator = ASettings.DateSeparator;
  while (true) {
    skipBlanks();
    Number number{0, 0};
    while (i < AText.size() && AText[i] >= '0' && AText[i] <= '9') {
      if (number.digits >= 4) return std::nullopt;
      number.value = number.value * 10 + (AText[i] - '0');
      ++number.digits;
      ++i;
    }
    // A number must follow each separator, so an empty text or a trailing separator fails here.
    if (number.digits == 0) return std::nullopt;
    numbers.push_back(number);
    skipBlanks();
    if (i == AText.size()) break;
    if (numbers.size() == 3 || separator.empty() || AText.substr(i, separator.size()) != separator)
      return std::nullopt;
    i += separator.size();
  }
  if (numbers.size() < 2) return std::nullopt;

  const std::array<Part, 3> order = DateOrder(ASettings.ShortDateFormat);
  int day = 0;
  int month = 0;
  Number year{ACurrentYear, 4};
  // Counts numbers used, not parts: with "yyyy/mm/dd", "5/13" skips the year and gives month 5 and
  // day 13.
  size_t next = 0;
  for (const Part part : order) {
    // With two numbers the year is the one left out.
    if (numbers.size() == 2 && part == Part::kYear) continue;
    const Number number = numbers[next++];
    if (part == Part::kDay) day = number.value;
    if (part == Part::kMonth) month = number.value;
    if (part == Part::kYear) year = number;
  }
  int fullYear = year.value;
  if (year.digits <= 2) {
    // With current year 2024 and a window of 50 the start is 1974: "80" becomes 1980, while "30"
    // becomes 1930, lies before the start and moves to 2030. A window of 0 keeps the current
    // century.
    const int windowStart = ACurrentYear - ASettings.TwoDigitYearCenturyWindow;
    fullYear += windowStart / 100 * 100;
    if (ASettings.TwoDigitYearCenturyWindow > 0 && fullYear < windowStart) fullYear += 100;
  }
  if (!IsValidDate(fullYear, month, day)) return std::nullopt;
  return EncodeDate({fullYear, month, day});
}

// 13 May 2020 written with marked month names shows where the day and the month land.
bool DayBeforeMonth(std::string_view ALongDate, TFormatSettings ASettings) {
  ASettings.LongDateFormat = std::string(ALongDate);
  // Changes the by-value copy only. Every month name becomes one findable character, and empty day
  // names leave no letters or digits to confuse the search.
  ASettings.ShortMonthNames.fill("\x01");
  ASettings.LongMonthNames.fill("\x01");
  ASettings.ShortDayNames.fill("");
  ASettings.LongDayNames.fill("");
  const std::string probe = Format("dddddd", EncodeDate({2020, 5, 13}), ASettings);
  const size_t day = probe.find("13");
  // A month shows as the mark or as the 5, and npos, the largest value, loses to whichever is
  // found. "d mmmm yyyy" puts the day at 0 and the mark at 3, so true.
  return day != std::string::npos && day < std::min(probe.find('\x01'), probe.find('5'));
}

}  // namespace tessaly::date_format
