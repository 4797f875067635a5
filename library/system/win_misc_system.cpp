#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "base/text.h"
#include "library/system/string_buffer.h"
#include "library/system/win_misc.h"
#include "platform/font_families.h"
#include "platform/name_lookup.h"
#include "platform/system_info.h"

namespace tessaly {

namespace {

int32_t Megabytes(uint64_t bytes) {
  const uint64_t megabytes = bytes / 1024 / 1024;
  return static_cast<int32_t>(std::min<uint64_t>(megabytes, std::numeric_limits<int32_t>::max()));
}

// The last of the first `considered` addresses an 8-bit host name resolves to.
std::string LastAddressOf(const std::string& hostName, size_t considered) {
  const std::vector<std::string> addresses = platform::LookUpIPv4Addresses(hostName);
  if (addresses.empty()) return {};
  return AnsiAsUni(addresses[std::min(addresses.size(), considered) - 1]);
}

}  // namespace

bool WinMisc::IsWin64() {
  return platform::Is32BitOn64BitSystem();
}

WinMisc::TCpuInfo WinMisc::CpuInfo() {
  const auto cpu = platform::ReadCpuDescription();
  if (!cpu) return {};
  return {cpu->count, cpu->mhz / 1000.0, cpu->name, cpu->identifier};
}

int32_t WinMisc::MemTotal() {
  const auto memory = platform::ReadMemoryStatus();
  return memory ? Megabytes(memory->totalBytes) : 0;
}

int32_t WinMisc::MemFree() {
  const auto memory = platform::ReadMemoryStatus();
  return memory ? Megabytes(memory->availableBytes) : 0;
}

int32_t WinMisc::GetCpuPctUsed() {
  constexpr auto kPeriod = std::chrono::milliseconds(3000);
  int64_t used = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto before = platform::SystemUserTime();
    std::this_thread::sleep_for(kPeriod);
    const auto after = platform::SystemUserTime();
    if (!before || !after) return 0;
    used = static_cast<int64_t>(*after - *before);
    if (used >= 0) break;
  }
  // 3000 ms in 100-nanosecond units.
  return static_cast<int32_t>(std::lround(static_cast<double>(used) / 30'000'000.0 * 100.0));
}

std::string WinMisc::CurrentMachineName() {
  return platform::ComputerName();
}

std::string WinMisc::CurrentUserName() {
  return platform::UserName();
}

std::string WinMisc::DomainName(const std::string& AUser, const std::string& ALookupServer) {
  const std::string user = text::TrimSpaces(AUser).empty() ? CurrentUserName() : AUser;
  if (user.empty()) return {};
  return platform::AccountDomain(user, std::string(text::TrimSpaces(ALookupServer)));
}

std::string WinMisc::WindowsFolder() {
  return platform::SystemFolder();
}

std::string WinMisc::WindowsSysFolder() {
  return platform::SystemLibraryFolder();
}

bool WinMisc::FontInstalled(const std::string& AFontName) {
  const auto families = platform::InstalledFontFamilies();
  return std::any_of(families->begin(), families->end(), [&](const std::string& family) {
    return text::SameIgnoringCase(family, AFontName);
  });
}

bool WinMisc::IdeRunning() {
  return platform::DebuggerAttached();
}

std::string WinMisc::IpAddress() {
  return LastAddressOf(platform::LocalHostName(), std::numeric_limits<size_t>::max());
}

std::string WinMisc::IpToName(const std::string& AHostIP) {
  const auto address = platform::ParseIPv4(UniAsAnsi(AHostIP));
  return address ? AnsiAsUni(platform::LookUpHostName(*address)) : std::string();
}

std::string WinMisc::IpFromName(const std::string& AHostName) {
  return LastAddressOf(UniAsAnsi(AHostName), 11);
}

}  // namespace tessaly
