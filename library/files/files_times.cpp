#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "library/files/file_masks.h"
#include "library/files/files.h"
#include "library/conversion/integer_text.h"
#include "platform/file_times.h"
#include "platform/local_clock.h"

namespace tessaly {
namespace {

constexpr const char* kInvalidText = "Files.Touch() - Invalid DateTime string (dd/mm/yyyy hh:nn)";

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::tm t = platform::ToLocalTime(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return EncodeDateTime({{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday},
                         {t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms.count() % 1000)}});
}

// The calendar fields of a moment whose year lies in [firstYear, lastYear]; empty otherwise.
std::optional<platform::LocalMoment> FieldsOf(TDateTime value, int firstYear, int lastYear) {
  // Far outside any calendar year the conversion to whole days would overflow.
  if (!std::isfinite(value) || std::fabs(value) > 4'000'000) return std::nullopt;
  const TDateTimeFields f = DecodeDateTime(value);
  if (f.date.year < firstYear || f.date.year > lastYear) return std::nullopt;
  return platform::LocalMoment{f.date.year,   f.date.month,  f.date.day,        f.time.hour,
                               f.time.minute, f.time.second, f.time.millisecond};
}

TDateTime DateTimeOf(const platform::LocalMoment& m) {
  return EncodeDateTime({{m.year, m.month, m.day}, {m.hour, m.minute, m.second, m.millisecond}});
}

// "dd/mm/yyyy hh:nn", blanks after the date, anything after a second ":" ignored.
TDateTime ReadTouchText(const std::string& text) {
  std::string rest = text;
  const auto cut = [&](char separator, bool required) {
    const size_t at = rest.find(separator);
    if (at == std::string::npos) {
      if (required) throw Error(kInvalidText);
      return std::exchange(rest, std::string());
    }
    std::string piece = rest.substr(0, at);
    rest.erase(0, at + 1);
    return piece;
  };
  const auto number = [](const std::string& piece) {
    const auto value = ReadInteger(piece);
    if (!value) throw Error(kInvalidText);
    return *value;
  };
  const int day = number(cut('/', true));
  const int month = number(cut('/', true));
  const int year = number(cut(' ', true));
  rest = std::string(text::TrimControls(rest));
  const int hour = number(cut(':', true));
  const int minute = number(cut(':', false));
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    throw Error(kInvalidText);
  }
  return EncodeDateTime({{year, month, day}, {hour, minute, 0, 0}});
}

// The moment as a DOS date-time stamp keeps it: whole even seconds, years 1980 to 2107.
std::optional<platform::LocalMoment> DosStamp(TDateTime value) {
  auto moment = FieldsOf(value, 1980, 2107);
  if (moment) {
    moment->second &= ~1;
    moment->millisecond = 0;
  }
  return moment;
}

bool TouchOne(const std::string& fileName, const std::optional<platform::LocalMoment>& stamp) {
  return stamp && platform::SetLastWriteTime(text::Utf8ToPath(fileName), *stamp);
}

bool TouchMasks(const std::vector<std::string>& masks, TDateTime moment) {
  const auto stamp = DosStamp(moment);
  bool result = true;
  for (const auto& mask : masks) {
    file_masks::ForEachFile(mask, [&](const file_masks::MatchedFile& file) {
      if (!TouchOne(file.path, stamp)) result = false;
    });
  }
  return result;
}

}  // namespace

bool Files::Touch(const std::string& AFileName, const std::string& ADateTimeStr) {
  return Touch(AFileName, ReadTouchText(ADateTimeStr));
}

bool Files::Touch(const std::string& AFileName, TDateTime ADateTime) {
  return TouchOne(AFileName, DosStamp(ADateTime));
}

bool Files::Touch(const std::string& AFileName) {
  return Touch(AFileName, Now());
}

bool Files::Touch(const std::vector<std::string>& AFileMasks, const std::string& ADateTimeStr) {
  return TouchMasks(AFileMasks, ReadTouchText(ADateTimeStr));
}

bool Files::Touch(const std::vector<std::string>& AFileMasks, TDateTime ADateTime) {
  return TouchMasks(AFileMasks, ADateTime);
}

bool Files::Touch(const std::vector<std::string>& AFileMasks) {
  return TouchMasks(AFileMasks, Now());
}

bool Files::GetDateTimes(const std::string& AFileName, TDateTime& ACreated, TDateTime& AModified,
                         TDateTime& AAccessed) {
  ACreated = AModified = AAccessed = 0;
  const auto moments = platform::ReadFileTimes(text::Utf8ToPath(AFileName));
  if (!moments) return false;
  if (moments->created) ACreated = DateTimeOf(*moments->created);
  if (moments->modified) AModified = DateTimeOf(*moments->modified);
  if (moments->accessed) AAccessed = DateTimeOf(*moments->accessed);
  return true;
}

bool Files::SetDateTimes(const std::string& AFileName, TDateTime ACreated, TDateTime AModified,
                         TDateTime AAccessed) {
  // Windows file times begin in 1601; a moment outside the calendar is never written.
  const auto created = FieldsOf(ACreated, 1601, 9999);
  const auto modified = FieldsOf(AModified, 1601, 9999);
  const auto accessed = FieldsOf(AAccessed, 1601, 9999);
  if (!created || !modified || !accessed) return false;
  return platform::WriteFileTimes(text::Utf8ToPath(AFileName), *created, *modified, *accessed);
}

}  // namespace tessaly
