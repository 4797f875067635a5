#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/system.h"

namespace tessaly::platform {
namespace {

using testing::PerSystem;

// Players saw bare numbers ("I/O error 28"); every number now comes with the system's words,
// after the prefix that stored logs and callers look for. The fixed texts stay as they were.
// Wine has words of its own for the Windows codes.
TEST(OsErrorMessageTest, NumbersComeWithTheSystemsWords) {
  struct Case {
    const char* what;
    PerSystem<int> code;
    PerSystem<std::string> message;
  };
  const std::vector<Case> cases = {
      {"disk full",
       {28, 112},  // ENOSPC, ERROR_DISK_FULL
       {"I/O error 28: No space left on device",
        "I/O error 112: There is not enough space on the disk", "I/O error 112: Disk full"}},
      {"not a folder",
       {20, 267},  // ENOTDIR, ERROR_DIRECTORY
       {"I/O error 20: Not a directory", "I/O error 267: The directory name is invalid",
        "I/O error 267: Directory name invalid"}},
      {"name too long",
       {36, 206},  // ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE
       {"I/O error 36: File name too long", "I/O error 206: The filename or extension is too long",
        "I/O error 206: File name is too long"}},
      {"a number the system has no words for",
       {99999, 99999},
       {"I/O error 99999", "I/O error 99999"}},
      {"file not found",
       {2, 2},  // ENOENT, ERROR_FILE_NOT_FOUND
       {"The specified file was not found", "The specified file was not found"}},
      // Windows tells a missing folder on the way from a missing file; only the latter has the
      // fixed text. POSIX says ENOENT for both.
      {"folder on the way not found",
       {2, 3},  // ENOENT, ERROR_PATH_NOT_FOUND
       testing::PathNotFound("The specified file was not found")},
      {"access denied",
       {13, 5},  // EACCES, ERROR_ACCESS_DENIED
       {"File access denied", "File access denied"}},
  };
  for (const auto& c : cases) EXPECT_EQ(OsErrorMessage(c.code.Here()), c.message.Here()) << c.what;
}

}  // namespace
}  // namespace tessaly::platform
