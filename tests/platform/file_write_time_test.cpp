#include "platform/file_times.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

using std::chrono::system_clock;
using testing::TempDir;

// 2021-03-04 05:06:07 UTC. Whole seconds: MinGW's std::filesystem sets file times to the second.
const system_clock::time_point kWritten = system_clock::time_point(std::chrono::seconds(1614834367));

TEST(RegularFileWriteTime, IsTheFilesOwnTimeAndNothingForWhatIsNoRegularFile) {
  TempDir dir;
  const auto file = dir.WriteFile("player.gdc", "x");
  std::filesystem::last_write_time(
      file, std::chrono::file_clock::from_sys(kWritten));
  dir.MakeDir("folder");

  const struct Case {
    const char* name;
    bool found;
  } cases[] = {{"player.gdc", true}, {"folder", false}, {"missing", false}};
  for (const auto& c : cases) {
    const auto written = RegularFileWriteTime(dir / c.name);
    ASSERT_EQ(written.has_value(), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(*written, kWritten) << c.name;
    }
  }
}

// A link is not looked through, wherever it leads. Making one needs a privilege on Windows:
// where it cannot be made there is nothing to check.
TEST(RegularFileWriteTime, IsNothingForALinkToAFile) {
  TempDir dir;
  const auto file = dir.WriteFile("player.gdc", "x");
  std::error_code ec;
  std::filesystem::create_symlink(file, dir / "link.gdc", ec);
  if (ec) GTEST_SKIP() << "no symbolic link: " << ec.message();
  EXPECT_TRUE(RegularFileWriteTime(file).has_value());
  EXPECT_FALSE(RegularFileWriteTime(dir / "link.gdc").has_value());
}

}  // namespace
}  // namespace tessaly::platform
