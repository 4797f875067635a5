#include "platform/file_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/errors.h"
#include "platform/file_replace.h"
#include "platform/file_rewrite.h"
#include "platform/input_file.h"
#include "platform/os_error.h"
#include "tests/support/error_of.h"
#include "tests/support/file_calls.h"
#include "tests/support/read_only_log.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

using tessaly::testing::ErrorOf;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::TempDir;

// A device in place of a file is refused, not opened: a read from it would never end or never
// return the file's bytes.
TEST(NotAFileTest, EveryWriteAndReadRefusesADevice) {
  const fs::path device = testing::PerSystem<fs::path>{"/dev/null", "NUL"}.Here();
  for (const auto& c : testing::kFileCalls) {
    EXPECT_EQ(ErrorOf([&] { c.call(device); }), kNotAFileMessage) << c.name;
  }
  EXPECT_FALSE(MayRewrite(device));
}

// A line always starts a line of its own, whatever a writer stopped mid-line left behind.
TEST(AppendLineTest, EndsACutOffLastLineFirst) {
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {"", "next\r\n"},
      {"whole\r\n", "whole\r\nnext\r\n"},
      {"whole\n", "whole\nnext\r\n"},
      {"cut off", "cut off\r\nnext\r\n"},
      {"cut after CR\r", "cut after CR\r\nnext\r\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.WriteFile("log", c.before);
    AppendLineToExistingFile(path, "next\r\n");
    EXPECT_EQ(ReadFileBytes(path), c.after) << c.before;
  }
  EXPECT_EQ(ErrorOf([&] { AppendLineToExistingFile(dir / "missing", "x\r\n"); }),
            "The specified file was not found");
}

// The read-only attribute (on POSIX: no write permission for anyone) refuses appends; on POSIX
// root too, and a user without privileges, see file_output_posix_test.cpp.
TEST(ReadOnlyFileTest, AppendsAreRefusedForEveryUser) {
  const testing::ReadOnlyLog log;
  EXPECT_EQ(log.AppendsRefused(), 0);
  EXPECT_EQ(ReadFileBytes(log.Path()), "kept\r\n");
}

TEST(ReplaceTest, EmptyFileTakesThePlaceOfTheOldOneWhichLivesOnUnderItsLink) {
  TempDir dir;
  const auto log = dir.WriteFile("app.log", "full\r\n");
  LinkFile(log, dir / "app.olg");
  ReplaceWithEmptyFile(log);
  EXPECT_EQ(ReadFileBytes(dir / "app.olg"), "full\r\n");
  EXPECT_EQ(ReadFileBytes(log), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2)
      << "no temporary file left behind";
  // The name is taken: EEXIST, ERROR_ALREADY_EXISTS.
  EXPECT_EQ(ErrorOf([&] { LinkFile(log, dir / "app.olg"); }),
            (testing::PerSystem<std::string>{
                "I/O error 17: File exists",
                "I/O error 183: Cannot create a file when that file already exists",
                "I/O error 183: File already exists"}  // Wine's words
                 .Here()));
}

}  // namespace
}  // namespace tessaly::platform
