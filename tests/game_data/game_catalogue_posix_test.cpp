// The cache's folder where permission bits and owners decide: a normal user (and root, dropped to
// an unprivileged account) is refused a folder, and root another account's folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "game_data/game_catalogue.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly::game_data {
namespace {

namespace fs = std::filesystem;
using testing::StringField;

class CacheFolder : public ::testing::Test {
 public:
  void SetUp() override {
    fs::permissions(dir_.Path(), fs::perms::all);
    dir_.WriteFile("game/database/database.arz",
                   testing::RecordDatabaseWriter()
                       .Add("records/items/gearrelic/b001_relic.dbr", "ItemRelic",
                            {StringField("description", "tagRelic")})
                       .Bytes());
    dir_.WriteFile("game/resources/Text_EN.arc",
                   testing::TextArchiveWriter().Add("tags_items.txt", "tagRelic=Calamity\n").Bytes());
  }
  // 0 when the load's note holds `expected` and the catalogue is the game's.
  int LoadNotes(const fs::path& cacheFolder, const std::string& expected) const {
    const CatalogueChoice choice = LoadGameCatalogue({dir_ / "game", {}, {}, cacheFolder, {}});
    if (choice.note.find(expected) != std::string::npos && choice.text) return 0;
    std::fprintf(stderr, "note: %s\n", choice.note.c_str());
    return 1;
  }
  testing::TempDir dir_;
};

TEST_F(CacheFolder, ThatMayNotBeWrittenIsNamedWithTheSystemsReason) {
  const fs::path locked = dir_.MakeDir("locked");
  const fs::path inside = dir_.MakeDir("locked/cache");
  ASSERT_EQ(chmod(inside.c_str(), 0555), 0);
  // Root runs the loads as an unprivileged account: the folder is that account's own.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(inside.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  // The folder there and not writable; then missing in a folder that takes no new one.
  EXPECT_EQ(testing::RunUnprivileged([&] {
              return LoadNotes(inside, "(not cached: cannot write in the folder " +
                                           inside.string() + " (File access denied))");
            }),
            0);
  EXPECT_EQ(testing::RunUnprivileged([&] {
              return LoadNotes(locked / "new", "(not cached: the folder " +
                                                   (locked / "new").string() +
                                                   " cannot be made (Permission denied))");
            }),
            0);
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
}

// As root with another account's XDG_CACHE_HOME: that account could swap its folder for a link,
// or put a cache of its own making there. Neither is written nor read.
TEST_F(CacheFolder, OfAnotherAccountIsNeitherWrittenInNorRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another account";
  const fs::path theirs = dir_.MakeDir("theirs");
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_EQ(LoadNotes(theirs, "(not cached: the folder " + theirs.string() +
                                  " belongs to another account; the cache is not written there)"),
            0);
  EXPECT_TRUE(fs::is_empty(theirs));
  // A cache for these very files, made in a folder of root's own and put in theirs.
  const fs::path mine = dir_ / "mine";
  ASSERT_EQ(LoadNotes(mine, "(cached in "), 0);
  fs::copy_file(mine / "item_catalogue.txt", theirs / "item_catalogue.txt");
  ASSERT_TRUE(LoadGameCatalogue({dir_ / "game", {}, {}, mine, {}}).fromCache);
  EXPECT_FALSE(LoadGameCatalogue({dir_ / "game", {}, {}, theirs, {}}).fromCache);
}

}  // namespace
}  // namespace tessaly::game_data
