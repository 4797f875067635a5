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
  for (const auto& c : cases)
    EXPECT_EQ(ListedAttributes(entries, c.name), c.attributes.Here()) << c.name;
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST(ListDirectory, MissingFolderOrAFileGivesNothing) {
  TempDir dir;
  EXPECT_TRUE(ListDirectory(dir / "missing").empty());
  EXPECT_TRUE(ListDirectory(dir.WriteFile("file.txt", "x")).empty());
}

}  // namespace
}  // namespace tessaly::platform
