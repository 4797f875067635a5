#include "platform/directory_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

using testing::PerSystem;
using testing::TempDir;

constexpr int64_t kNotListed = -1;

int64_t ListedAttributes(const std::vector<DirectoryEntry>& entries, const std::string& name) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DirectoryEntry& e) { return e.name == name; });
  return it == entries.end() ? kNotListed : it->attributes;
}

// Hidden means a dot name on POSIX and the hidden attribute on Windows, where a dot name is an
// ordinary name; Wine, though, gives dot names the hidden attribute, as POSIX programs expect.
// A file nobody may write shows the read-only bit on both.
TEST(ListDirectory, HiddenEntriesAreLeftOutAndAttributesAreWindowsBits) {
  TempDir dir;
  dir.WriteFile("plain.txt", "x");
  dir.MakeDir("folder");
  dir.WriteFile(".profile", "x");
  const auto readOnly = dir.WriteFile("locked.txt", "x");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  const bool hiddenAttribute = testing::SetHiddenAttribute(dir.WriteFile("secret.txt", "x"));
  EXPECT_EQ(hiddenAttribute, testing::ThisSystem() == testing::System::kWindows);

  const struct Case {
    std::string name;
    PerSystem<int64_t> attributes;
  } cases[] = {
      {"plain.txt", {kAttrArchive, kAttrArchive}},
      {"folder", {kAttrDirectory, kAttrDirectory}},
      {"locked.txt", {kAttrArchive | kAttrReadOnly, kAttrArchive | kAttrReadOnly}},
      {".profile", {kNotListed, kAttrArchive, kNotListed}},
      {"secret.txt", {kAttrArchive, kNotListed}},
  };
  const auto entries = ListDirectory(dir.Path());
  EXPECT_EQ(entries.size(), PerSystem<size_t>({4, 4, 3}).Here());
  // The cheaper listing names the same entries and knows at least which are folders; the one
  // entry's attributes are those of the full listing.
  const auto kinds = ListDirectoryKinds(dir.Path());
  EXPECT_EQ(kinds.size(), entries.size());
  for (const auto& c : cases) {
    const int64_t listed = c.attributes.Here();
    EXPECT_EQ(ListedAttributes(entries, c.name), listed) << c.name;
    if (listed == kNotListed) {
      EXPECT_EQ(ListedAttributes(kinds, c.name), kNotListed) << c.name;
      continue;
    }
    EXPECT_EQ(ListedAttributes(kinds, c.name) & kAttrDirectory, listed & kAttrDirectory) << c.name;
    EXPECT_EQ(EntryAttributes(dir / c.name), listed) << c.name;
  }
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// A link counts as what it leads to in both listings, though the listing's own type says "link".
// Making one needs a privilege on Windows: where it cannot be made there is nothing to check.
TEST(ListDirectory, ALinkToAFolderIsAFolder) {
  TempDir dir;
  dir.MakeDir("folder");
  std::error_code ec;
  std::filesystem::create_directory_symlink(dir / "folder", dir / "link", ec);
  if (ec) GTEST_SKIP() << "no symbolic link: " << ec.message();
  EXPECT_EQ(ListedAttributes(ListDirectoryKinds(dir.Path()), "link") & kAttrDirectory,
            kAttrDirectory);
  EXPECT_EQ(ListedAttributes(ListDirectory(dir.Path()), "link") & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(EntryAttributes(dir / "link") & kAttrDirectory, kAttrDirectory);
}

TEST(ListDirectory, MissingFolderOrAFileGivesNothing) {
  TempDir dir;
  EXPECT_TRUE(ListDirectory(dir / "missing").empty());
  EXPECT_TRUE(ListDirectory(dir.WriteFile("file.txt", "x")).empty());
  EXPECT_TRUE(ListDirectoryKinds(dir / "missing").empty());
}

}  // namespace
}  // namespace tessaly::platform
