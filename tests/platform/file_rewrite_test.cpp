#include "platform/file_rewrite.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

using testing::TempDir;

// Windows decides by the read-only attribute, POSIX by the permission bits that stand for it; both
// backends answer alike.
TEST(MayRewrite, FilesFoldersAndMissingNames) {
  TempDir dir;
  const auto readOnly = dir.WriteFile("readonly.ini", "x");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  const struct Case {
    std::string name;
    std::filesystem::path path;
    bool allowed;
  } cases[] = {
      {"WritableFile", dir.WriteFile("Tessaly.ini", "x"), true},
      {"ReadOnlyFile", readOnly, false},
      {"Folder", dir.MakeDir("folder.ini"), false},
      {"MissingFileInAFolder", dir / "new.ini", true},
      {"MissingFolder", dir / "missing" / "new.ini", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MayRewrite(c.path), c.allowed) << c.name;
}

TEST(RewriteFile, ReplacesTheContentAndRefusesAReadOnlyFile) {
  TempDir dir;
  const auto path = dir.WriteFile("Tessaly.ini", "old content");
  RewriteFile(path, "new");
  EXPECT_EQ(testing::ReadFileBytes(path), "new");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  EXPECT_THROW(RewriteFile(path, "newer"), std::exception);
  EXPECT_EQ(testing::ReadFileBytes(path), "new");
}

}  // namespace
}  // namespace tessaly::platform
