#pragma once

#include <filesystem>

#include "platform/file_output.h"
#include "tests/support/error_of.h"
#include "tests/support/file_permissions.h"
#include "tests/support/temp_dir.h"

namespace tessaly::testing {

// A log holding "kept\r\n" with the read-only attribute (on POSIX: no write permission for
// anyone), in a folder others may enter, so that an unprivileged user can try it too.
class ReadOnlyLog {
 public:
  ReadOnlyLog() {
    namespace fs = std::filesystem;
    fs::permissions(dir_.Path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    path_ = dir_.WriteFile("log", "kept\r\n");
    MakeReadableOnlyForEveryone(path_);
  }

  const std::filesystem::path& Path() const { return path_; }

  // 0 when both appends are refused as "File access denied", 1 otherwise (an exit code, so that
  // a child process can answer).
  int AppendsRefused() const {
    const bool refused =
        ErrorOf([&] { platform::AppendToExistingFile(path_, "x\r\n"); }) == "File access denied" &&
        ErrorOf([&] { platform::AppendLineToExistingFile(path_, "x\r\n"); }) ==
            "File access denied";
    return refused ? 0 : 1;
  }

 private:
  TempDir dir_;
  std::filesystem::path path_;
};

}  // namespace tessaly::testing
