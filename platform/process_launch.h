#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tessaly::platform {

struct LaunchResult {
  std::uint32_t processId = 0;            // 0 when the program did not start
  std::uint32_t error = 0;                // why not: the OS error code
  std::optional<std::uint32_t> exitCode;  // when waited for and the code could be read
};

// Starts the program a Windows-style command line names (split as SplitCommandLine does on
// POSIX, where no shell ever sees it; a name without a folder is found in `folder` first, as it
// would be with that folder made current on Windows, then through PATH; and an
// unquoted path with blanks is the whole line when that names a file, else the longest
// blank-ended part of it that does). The child
// runs in `folder` when that is an existing folder, else in this process's folder; this
// process's own current folder never changes. `showCommand` is the window show command, which
// POSIX programs have no use for. With `wait`, blocks until the program ends and gives its exit
// code (on POSIX 128 + the signal for a killed program). A program left running is reaped when
// it ends, so it never lingers as a zombie.
LaunchResult LaunchProcess(const std::string& commandLine, const std::string& folder,
                           std::uint16_t showCommand, bool wait);

// A console command started with its standard output and standard error in one pipe and an
// empty standard input that is closed at once, so it never waits for input.
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // Reads up to `size` bytes of output; 0 once the output is closed or a read fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

enum class ConsoleFailure { kNone, kOutputPipe, kInputPipe, kProcess };

struct ConsoleStart {
  std::unique_ptr<ConsoleOutput> output;  // null on failure
  ConsoleFailure failure = ConsoleFailure::kNone;
  int error = 0;  // the OS error code of the failure
};

// Starts a command line hidden, as LaunchProcess does, for reading its output. Destroying the
// output closes the pipe; the child is not waited for, yet reaped once it ends.
ConsoleStart StartConsoleCommand(const std::string& commandLine);

// The OS's own text for an error code (strerror_r, FormatMessageW), as the system words it.
std::string SystemErrorText(int code);

}  // namespace tessaly::platform
