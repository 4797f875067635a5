#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/process_info.h"
#include "tests/support/system.h"

namespace tessaly::platform {
namespace {

using testing::PerSystem;

TEST(Paths, DelimiterAndTheSystemDriveRoot) {
  EXPECT_EQ(PathDelimiter(), (PerSystem<char>{'/', '\\'}.Here()));
  EXPECT_EQ(SystemDriveRoot(), (PerSystem<std::string>{"/", "c:"}.Here()));
}

TEST(Paths, ExecutablePathIsTheRunningTestProgram) {
  const auto self = ExecutablePath();
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
  EXPECT_EQ(self.filename(), (PerSystem<std::string>{"paths_test", "paths_test.exe"}.Here()));
}

}  // namespace
}  // namespace tessaly::platform
