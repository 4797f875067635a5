#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessaly::platform {

// The first processor as the system describes it.
struct CpuDescription {
  int32_t count = 0;       // logical processors
  uint32_t mhz = 0;        // clock speed of the first, whole megahertz
  std::string name;        // marketing name
  std::string identifier;  // family, model and stepping
};

// Nothing when the description cannot be read. Windows raises the registry's error for a
// missing or mistyped speed value; Linux reports a speed it does not publish as 0.
std::optional<CpuDescription> ReadCpuDescription();

struct MemoryStatus {
  uint64_t totalBytes = 0;
  uint64_t availableBytes = 0;
};
std::optional<MemoryStatus> ReadMemoryStatus();

// User-mode processor time of the whole system, summed over all processors, in 100 ns units.
std::optional<uint64_t> SystemUserTime();

// True when this program is a 32-bit build running on a 64-bit system.
bool Is32BitOn64BitSystem();

// The computer's name (at most 15 characters), the account the program runs as; empty when
// unknown.
std::string ComputerName();
std::string UserName();

// The domain of an account as the given system (empty: this computer) knows it; empty when the
// account is not known there.
std::string AccountDomain(const std::string& account, const std::string& system);

// The system's folder and its library folder, without a trailing delimiter.
std::string SystemFolder();
std::string SystemLibraryFolder();

// True when a debugger is attached to this process.
bool DebuggerAttached();

}  // namespace tessaly::platform
