// Platform file cases that need POSIX: FIFOs as names in a folder (a regression would hang in
// open(), so an alarm ends the program instead), and root, whom only the stand-in for the
// read-only attribute (no write permission for anyone) stops.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/errors.h"
#include "platform/file_output.h"
#include "platform/file_rewrite.h"
#include "platform/input_file.h"
#include "platform/os_error.h"
#include "tests/support/error_of.h"
#include "tests/support/file_calls.h"
#include "tests/support/read_only_log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly::platform {
namespace {

using tessaly::testing::ErrorOf;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::TempDir;

// Pipes and devices in place of a file. A regression would hang in open(); the alarm then ends
// the test program instead of leaving it waiting for ever.
class NotAFileTest : public ::testing::Test {
 protected:
  void SetUp() override { alarm(60); }
  void TearDown() override { alarm(0); }

  fs::path Fifo() const {
    const fs::path fifo = dir_ / "pipe";
    if (!fs::exists(fifo)) {
      EXPECT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    }
    return fifo;
  }

  TempDir dir_;
};

TEST_F(NotAFileTest, EveryWriteAndReadRefusesAPipe) {
  for (const auto& c : testing::kFileCalls) {
    EXPECT_EQ(ErrorOf([&] { c.call(Fifo()); }), kNotAFileMessage) << c.name;
  }
  EXPECT_FALSE(MayRewrite(Fifo()));
  EXPECT_TRUE(fs::is_fifo(Fifo()));  // refused, not replaced
}

// No write permission for anyone stands for the read-only attribute, which stops root too; the
// shared half (file_output_test.cpp) runs as whoever runs the tests, this one as a user without
// privileges.
TEST(ReadOnlyFileTest, AppendsAreRefusedUnprivileged) {
  const testing::ReadOnlyLog log;
  EXPECT_EQ(testing::RunUnprivileged([&] { return log.AppendsRefused(); }), 0);
  EXPECT_EQ(ReadFileBytes(log.Path()), "kept\r\n");
}

}  // namespace
}  // namespace tessaly::platform
