#include "platform/file_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "library/core/errors.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/file_rewrite.h"
#include "platform/input_file.h"
#include "platform/os_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::TempDir;

// The error message of the call, or "(done)".
std::string Outcome(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  }
  return "(done)";
}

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

TEST_F(NotAFileTest, EveryWriteAndReadRefusesAPipeOrADevice) {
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
  for (const fs::path& target : {Fifo(), fs::path("/dev/null")}) {
    for (const auto& c : calls) {
      EXPECT_EQ(Outcome([&] { c.call(target); }), kNotAFileMessage) << c.name << " " << target;
    }
    EXPECT_FALSE(MayRewrite(target)) << target;
  }
  EXPECT_TRUE(fs::is_fifo(Fifo()));  // refused, not replaced
}

TEST_F(NotAFileTest, LockTakesNoPipe) {
  const FileLock lock(Fifo(), 0ms);
  EXPECT_FALSE(lock.Held());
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
  EXPECT_EQ(Outcome([&] { AppendLineToExistingFile(dir / "missing", "x\r\n"); }),
            "The specified file was not found");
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
        Outcome([&] { AppendToExistingFile(path, "x\r\n"); }) == "File access denied" &&
        Outcome([&] { AppendLineToExistingFile(path, "x\r\n"); }) == "File access denied";
    return refused ? 0 : 1;
  };
  EXPECT_EQ(appendBoth(), 0) << "as uid " << geteuid();
  EXPECT_EQ(testing::RunUnprivileged(appendBoth), 0) << "unprivileged";
  EXPECT_EQ(ReadFileBytes(path), "kept\r\n");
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
  EXPECT_EQ(Outcome([&] { LinkFile(log, dir / "app.olg"); }), "I/O error 17");  // EEXIST
}

}  // namespace
}  // namespace tessaly::platform
