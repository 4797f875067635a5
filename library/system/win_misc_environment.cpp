#include <cmath>
#include <mutex>

#include "base/errors.h"
#include "base/text.h"
#include "library/system/win_misc.h"
#include "platform/clipboard.h"
#include "platform/command_line.h"
#include "platform/screen_saver.h"
#include "platform/service_config.h"
#include "platform/system_environment.h"

namespace tessaly {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

struct Seams {
  std::mutex lock;
  std::vector<std::string> arguments;
  WinMisc::ClipboardWriter clipboard;
};

Seams& TheSeams() {
  static Seams seams;
  return seams;
}

// The whole-day value of 1 January 1970.
int64_t UnixEpochDays() {
  return DaysSinceEpoch({1970, 1, 1});
}

}  // namespace

std::string WinMisc::GetSystemEnvVar(const std::string& AVarName) {
  const std::string value = platform::SystemEnvironmentValue(AVarName).value_or("");
  if (value.empty()) return {};
  return platform::ExpandEnvironmentReferences(value);
}

void WinMisc::GetSystemEnvVarList(std::vector<std::string>& AList) {
  AList.clear();
  for (const auto& name : platform::SystemEnvironmentNames()) {
    AList.push_back(name + "=" + GetSystemEnvVar(name));
  }
}

std::string WinMisc::ParamTag(const std::string& ATaggedName, bool AUppercase) {
  std::vector<std::string> arguments;
  {
    std::lock_guard lock(TheSeams().lock);
    arguments = TheSeams().arguments;
  }
  if (arguments.empty()) arguments = platform::ProcessArguments();

  const std::string tag = ATaggedName + "=";
  std::string value;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (text::StartsWithIgnoringAsciiCase(arguments[i], tag)) {
      value = std::string(text::TrimControls(std::string_view(arguments[i]).substr(tag.size())));
      break;
    }
  }
  if (value.size() > 1) {
    if (value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (AUppercase) value = text::UpperAscii(value);
  }
  return value;
}

void WinMisc::SetProgramArguments(std::vector<std::string> AArguments) {
  std::lock_guard lock(TheSeams().lock);
  TheSeams().arguments = std::move(AArguments);
}

void WinMisc::ServiceDescription(const std::string& AServiceName,
                                 const std::string& AServiceDescription) {
  platform::WriteServiceDescription(AServiceName, AServiceDescription);
}

void WinMisc::SetScreenSaver(bool AEnabled) {
  platform::SetScreenSaverEnabled(AEnabled);
}

bool WinMisc::GetScreenSaver() {
  return platform::ScreenSaverEnabled();
}

void WinMisc::CopyToClipboard(const std::string& AText) {
  ClipboardWriter writer;
  {
    std::lock_guard lock(TheSeams().lock);
    writer = TheSeams().clipboard;
  }
  if (writer) {
    writer(AText);
  } else {
    platform::CopyTextToClipboard(AText);
  }
}

void WinMisc::SetClipboard(ClipboardWriter writer) {
  std::lock_guard lock(TheSeams().lock);
  TheSeams().clipboard = std::move(writer);
}

TDateTime WinMisc::UnixTimeToDateTime(int64_t AUnixSeconds) {
  // C++ division truncates toward zero, as the conversion's div and mod do.
  const int64_t seconds = AUnixSeconds % 60;
  const int64_t minutes = (AUnixSeconds / 60) % 60;
  const int64_t hours = (AUnixSeconds / 3600) % 24;
  const int64_t days = AUnixSeconds / kSecondsPerDay;
  if (seconds < 0 || minutes < 0 || hours < 0) throw Error("Invalid argument to time encode");
  return static_cast<double>(UnixEpochDays() + days) +
         EncodeTime(
             {static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds), 0});
}

int64_t WinMisc::DateTimeToUnixTime(TDateTime ADateTime) {
  const double whole = std::trunc(ADateTime);
  // The time of day to the millisecond, as the date-time library rounds it; a fraction that
  // rounds up to a whole day carries into the seconds.
  const auto milliseconds =
      static_cast<int64_t>(std::llround(std::fabs(ADateTime - whole) * 86400000.0));
  return (static_cast<int64_t>(whole) - UnixEpochDays()) * kSecondsPerDay + milliseconds / 1000;
}

}  // namespace tessaly
