#include "platform/system_info.h"

#include <netdb.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/posix/proc_stat.h"

namespace tessaly::platform {

namespace {

// "key : value" lines of /proc files; the value of a key, or nothing.
struct KeyValue {
  std::string key;
  std::string value;
};

std::optional<KeyValue> SplitLine(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return std::nullopt;
  // A CR is taken for a blank too, should a file come with CRLF line ends.
  return KeyValue{std::string(text::Trim(std::string_view(line).substr(0, colon), " \t\r")),
                  std::string(text::Trim(std::string_view(line).substr(colon + 1), " \t\r"))};
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The domain part of the host's fully qualified name, as the resolver gives it.
std::string HostDomain() {
  std::string host = HostName();
  if (host.find('.') == std::string::npos) {
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (!host.empty() && getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0) {
      if (found->ai_canonname) host = found->ai_canonname;
      freeaddrinfo(found);
    }
  }
  const size_t dot = host.find('.');
  return dot == std::string::npos ? std::string() : host.substr(dot + 1);
}

bool AccountExists(const std::string& account) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  return getpwnam_r(account.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
         found != nullptr;
}

}  // namespace

std::optional<CpuDescription> ReadCpuDescription() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  if (!cpuinfo) return std::nullopt;
  CpuDescription cpu;
  std::string family, model, stepping;
  std::string line;
  while (std::getline(cpuinfo, line)) {
    const auto field = SplitLine(line);
    if (!field) continue;
    if (field->key == "processor") {
      ++cpu.count;
      continue;
    }
    if (cpu.count != 1) continue;  // only the first processor's details
    if (field->key == "model name")
      cpu.name = field->value;
    else if (field->key == "cpu family")
      family = field->value;
    else if (field->key == "model")
      model = field->value;
    else if (field->key == "stepping")
      stepping = field->value;
    else if (field->key == "cpu MHz")
      cpu.mhz = static_cast<uint32_t>(std::strtod(field->value.c_str(), nullptr));
  }
  if (!family.empty() || !model.empty() || !stepping.empty())
    cpu.identifier = "family " + family + " model " + model + " stepping " + stepping;
  return cpu;
}

std::optional<MemoryStatus> ReadMemoryStatus() {
  std::ifstream meminfo("/proc/meminfo");
  std::optional<uint64_t> total, available;
  std::string line;
  while (std::getline(meminfo, line)) {
    const auto field = SplitLine(line);
    if (!field) continue;
    // Values are in kB ("1234 kB").
    const uint64_t bytes = std::strtoull(field->value.c_str(), nullptr, 10) * 1024;
    if (field->key == "MemTotal")
      total = bytes;
    else if (field->key == "MemAvailable")
      available = bytes;
  }
  if (!total || !available) return std::nullopt;
  return MemoryStatus{*total, *available};
}

namespace posix {

std::optional<uint64_t> UserTimeFromProcStat(std::string_view text, long ticksPerSecond) {
  std::istringstream stat{std::string(text.substr(0, text.find('\n')))};
  std::string label;
  unsigned long long userTicks = 0, niceTicks = 0;
  if (!(stat >> label >> userTicks >> niceTicks) || label != "cpu") return std::nullopt;
  if (ticksPerSecond <= 0) return std::nullopt;
  return (userTicks + niceTicks) * 10'000'000ULL / static_cast<unsigned long long>(ticksPerSecond);
}

}  // namespace posix

std::optional<uint64_t> SystemUserTime() {
  std::ifstream stat("/proc/stat");
  std::string first;
  if (!std::getline(stat, first)) return std::nullopt;
  return posix::UserTimeFromProcStat(first, sysconf(_SC_CLK_TCK));
}

bool Is32BitOn64BitSystem() {
  if (sizeof(void*) != 4) return false;
  utsname system{};
  if (uname(&system) != 0) return false;
  const std::string_view machine(system.machine);
  return machine.find("64") != std::string_view::npos || machine == "s390x";
}

std::string ComputerName() {
  return HostName().substr(0, 15);
}

std::string UserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return found->pw_name;
}

std::string AccountDomain(const std::string& account, const std::string& system) {
  // Accounts can only be looked up on this computer.
  if (!system.empty()) {
    const std::string host = HostName();
    const std::string shortHost = host.substr(0, host.find('.'));
    if (!text::SameIgnoringCase(system, host) && !text::SameIgnoringCase(system, shortHost))
      return {};
  }
  const size_t at = account.rfind('@');
  if (at != std::string::npos) return at > 0 ? account.substr(at + 1) : std::string();
  return AccountExists(account) ? HostDomain() : std::string();
}

std::string SystemFolder() {
  return "/etc";
}
std::string SystemLibraryFolder() {
  return "/usr/lib";
}

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    const auto field = SplitLine(line);
    if (field && field->key == "TracerPid") return field->value != "0";
  }
  return false;
}

}  // namespace tessaly::platform
