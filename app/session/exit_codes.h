#pragma once

namespace tessaly::app {

// The exit codes of the three programs; the windows end with the first and the last.
enum ExitCode : int {
  kExitOk = 0,
  kExitIssues = 1,          // issues found, or no characters
  kExitBlocked = 2,         // an environment check failed
  kExitReportNotSaved = 3,  // the run ended but its report is not in the log
  kExitUsage = 64           // bad usage, or a folder named that cannot be used
};

}  // namespace tessaly::app
