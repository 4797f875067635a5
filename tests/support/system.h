#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tessaly::testing {

enum class System { kPosix, kWindows };

// The system the tests were built for (the build picks the implementation).
System ThisSystem();

// True when the Windows programs run under Wine, which stubs a few facilities (the event log
// keeps nothing, BackupRead fails) and maps a running program without holding its file open.
bool RunningUnderWine();

// Gives a file the hidden attribute; false where the system has no such attribute (POSIX hides
// dot names instead).
bool SetHiddenAttribute(const std::filesystem::path& path);

// How many threads this process has now (/proc/self/task; a Toolhelp snapshot on Windows).
int ThreadCount();

// True when "localhost" has an address without any network: on POSIX the hosts file must name it
// (a bare chroot or container image may have none); Windows answers it itself.
bool LocalhostNamedWithoutNetwork();
inline constexpr char kNoLocalhost[] =
    "no line of /etc/hosts names localhost, so the loopback name has no address here";

// What `call` showed with the system's own means (platform::ShowMessageBox) while no dialog was
// installed, as "<title>: <message>" and a line feed per message: on Windows each message box of
// this process, read and closed with OK from a second thread; on POSIX what went to standard
// error.
std::string ShownBySystem(const std::function<void()>& call);

// One expected value per system, side by side in a test's table; Here() is the one that applies.
// `wine`, when given, replaces the Windows value under Wine; the case's comment says why.
template <typename T>
struct PerSystem {
  T posix;
  T windows;
  std::optional<T> wine = std::nullopt;
  const T& Here() const {
    if (ThisSystem() == System::kPosix) return posix;
    return wine && RunningUnderWine() ? *wine : windows;
  }
};

// What Windows says of a path through a folder that is missing or is a file
// (ERROR_PATH_NOT_FOUND, which has no fixed text), beside what POSIX says of the same path.
inline PerSystem<std::string> PathNotFound(std::string posix) {
  return {std::move(posix), "I/O error 3: The system cannot find the path specified",
          "I/O error 3: Path not found"};
}

}  // namespace tessaly::testing
