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
  struct Call {
    const char* name;
    std::function<void(const fs::path&)> call;
  } calls[] = {
      {"WriteNewFile", [](const fs::path& p) { WriteNewFile(p, "TEST\r\n"); }},
      {"AppendToExistingFile", [](const fs::path& p) { AppendToExistingFile(p, "line\r\n"); }},
      {"AppendLineToExistingFile",
       [](const fs::path& p) { AppendLineToExistingFile(p, "line\r\n"); }},
      {"CreateFileIfMissing", [](const fs::path& p) { CreateFileIfMissing(p); }},
      {"RewriteFile", [](const fs::path& p) { RewriteFile(p, "[FORM]\r\n"); }},
      {"InputFile", [](const fs::path& p) { InputFile(p, InputFile::Access::kRead); }},
      {"InputFile for writing",
       [](const fs::path& p) { InputFile(p, InputFile::Access::kReadRequireWrite); }},
  };
  for (const auto& c : calls) {
    EXPECT_EQ(ErrorOf([&] { c.call(Fifo()); }), kNotAFileMessage) << c.name;
  }
  EXPECT_FALSE(MayRewrite(Fifo()));
  EXPECT_TRUE(fs::is_fifo(Fifo()));  // refused, not replaced
}

// No write permission for anyone stands for the read-only attribute, which stops root too.
TEST(ReadOnlyFileTest, AppendsAreRefusedForEveryUser) {
  TempDir dir;
  fs::permissions(dir.Path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const auto path = dir.WriteFile("log", "kept\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto appendBoth = [&] {
    const bool refused =
        ErrorOf([&] { AppendToExistingFile(path, "x\r\n"); }) == "File access denied" &&
        ErrorOf([&] { AppendLineToExistingFile(path, "x\r\n"); }) == "File access denied";
    return refused ? 0 : 1;
  };
  EXPECT_EQ(appendBoth(), 0) << "as uid " << geteuid();
  EXPECT_EQ(testing::RunUnprivileged(appendBoth), 0) << "unprivileged";
  EXPECT_EQ(ReadFileBytes(path), "kept\r\n");
}

}  // namespace
}  // namespace tessaly::platform
