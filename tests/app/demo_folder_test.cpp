#include "tests/support/demo_folder.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/temp_dir.h"

namespace tessaly::testing {
namespace {

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
      files[std::filesystem::relative(entry.path(), root).string()] = ReadFileBytes(entry.path());
  return files;
}

// The committed demo is what the generator writes, so the two cannot drift apart.
TEST(DemoFolderTest, CommittedDemoMatchesTheGenerator) {
  TempDir dir;
  WriteDemo(dir.Path());
  const auto generated = FilesUnder(dir.Path());
  const auto committed = FilesUnder(std::filesystem::path(TESSALY_EXAMPLES_DIR) / "demo");
  ASSERT_FALSE(generated.empty());
  EXPECT_EQ(generated.size(), committed.size());
  for (const auto& [name, bytes] : generated) {
    const auto it = committed.find(name);
    ASSERT_NE(it, committed.end()) << name << " is missing from examples/demo";
    EXPECT_TRUE(it->second == bytes) << name << " differs; regenerate with tessaly-make-demo";
  }
}

}  // namespace
}  // namespace tessaly::testing
