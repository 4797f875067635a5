#include "game_data/game_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "game_data/catalogue_cache.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::game_data {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RecordDatabaseWriter;
using testing::StringField;
using testing::TextArchiveWriter;

std::string Database(const std::string& tag) {
  return RecordDatabaseWriter()
      .Add("records/items/gearrelic/b001_relic.dbr", "ItemRelic", {StringField("description", tag)})
      .Bytes();
}

// A game folder, a cache folder, and loads through both.
class GameCatalogue : public ::testing::Test {
 public:
  void SetUp() override {
    dir_.WriteFile("game/database/database.arz", Database("tagRelic"));
    dir_.WriteFile(
        "game/resources/Text_EN.arc",
        TextArchiveWriter().Add("tags_items.txt", "tagRelic=Calamity\ntagB=Bane\n").Bytes());
  }
  CatalogueChoice Load() { return LoadGameCatalogue({dir_ / "game", {}, {}, dir_ / "cache", {}}); }
  fs::path CacheFile() { return CatalogueCacheFile(dir_ / "cache"); }
  testing::TempDir dir_;
};

TEST_F(GameCatalogue, SecondLoadComesFromCache) {
  const CatalogueChoice first = Load();
  ASSERT_EQ(first.text, "records/items/gearrelic/b001_relic.dbr=Calamity\n");
  EXPECT_FALSE(first.fromCache);
  EXPECT_THAT(first.note, HasSubstr("cached in"));
  // The cache is the only source now: the game's text archive no longer has the name.
  const CatalogueChoice second = Load();
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.text, first.text);
}

// The cache as the first form wrote it: bytewise checksums under signature 1.
std::string FirstFormCache(const std::string& key, const std::string& catalogue) {
  const auto section = [](const std::string& name, const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name + ' ' + std::to_string(bytes.size()) + ' ' + hex + '\n' + bytes;
  };
  return "tessaly-debugger item catalogue 1\n" + section("key", key) +
         section("catalogue", catalogue);
}

// A cache that no longer matches the game's files, or is damaged, is rebuilt from the game.
TEST_F(GameCatalogue, StaleOrDamagedCacheIsRebuilt) {
  const struct {
    const char* name;
    std::function<void(GameCatalogue&)> apply;
    const char* itemName;  // from the rebuilt catalogue
  } cases[] = {
      {"database changed",
       [](GameCatalogue& t) {
         t.dir_.WriteFile("game/database/database.arz", Database("tagB") + "longer");
       },
       "Bane"},
      {"expansion added",
       [](GameCatalogue& t) { t.dir_.WriteFile("game/gdx1/database/GDX1.arz", Database("tagB")); },
       "Bane"},
      {"cache cut short",
       [](GameCatalogue& t) {
         const std::string c = testing::ReadFileBytes(t.CacheFile());
         t.dir_.WriteFile("cache/item_catalogue.txt", c.substr(0, c.size() - 3));
       },
       "Calamity"},
      {"a name changed in the cache",
       [](GameCatalogue& t) {
         std::string c = testing::ReadFileBytes(t.CacheFile());
         c.replace(c.find("Calamity"), 8, "Kalamity");
         t.dir_.WriteFile("cache/item_catalogue.txt", c);
       },
       "Calamity"},
      {"bytes after the catalogue",
       [](GameCatalogue& t) {
         t.dir_.WriteFile("cache/item_catalogue.txt", testing::ReadFileBytes(t.CacheFile()) + "x");
       },
       "Calamity"},
      {"not a cache",
       [](GameCatalogue& t) { t.dir_.WriteFile("cache/item_catalogue.txt", "key 3"); }, "Calamity"},
      {"a whole cache of the earlier form, with another name",
       [](GameCatalogue& t) {
         const auto key = CatalogueCacheKey(GameFilesIn(t.dir_ / "game"));
         t.dir_.WriteFile("cache/item_catalogue.txt",
                          FirstFormCache(*key, "records/items/gearrelic/b001_relic.dbr=Old\n"));
       },
       "Calamity"},
  };
  for (const auto& c : cases) {
    SetUp();
    fs::remove_all(dir_ / "game/gdx1");
    ASSERT_FALSE(Load().text->empty());
    c.apply(*this);
    const CatalogueChoice choice = Load();
    EXPECT_FALSE(choice.fromCache) << c.name;
    EXPECT_EQ(choice.text,
              "records/items/gearrelic/b001_relic.dbr=" + std::string(c.itemName) + "\n")
        << c.name;
    // The rebuilt catalogue is cached again.
    EXPECT_TRUE(Load().fromCache) << c.name;
  }
}

// Where the game's texts leave items unnamed, the built-in names serve; when they name none, or
// there is no text archive, the whole built-in catalogue does and the note says why.
TEST_F(GameCatalogue, ItemsTheGameDoesNotNameKeepTheirBuiltInNames) {
  const std::string relic = "records/items/gearrelic/b001_relic.dbr";
  const std::string ring = "records/items/gearaccessories/rings/a01_ring.dbr";
  const std::string builtIn = ring + "=Built-in Ring\n" + relic + "=Built-in Relic\n" +
                              "records/items/old/only_built_in.dbr=Old Thing\n";
  const std::string twoItems =
      RecordDatabaseWriter()
          .Add(relic, "ItemRelic", {StringField("description", "tagRelic")})
          .Add(ring, "ItemRing", {StringField("itemNameTag", "tagRing")})
          .Add("records/items/new/unknown.dbr", "ItemRing", {StringField("itemNameTag", "tagNew")})
          .Bytes();
  const struct {
    const char* name;
    std::function<void(testing::TempDir&)> apply;
    std::optional<std::string> text;
    const char* note;
  } cases[] = {
      {"the texts name one item of three, the built-in one more", [](testing::TempDir&) {},
       "records/items/gearaccessories/rings/a01_ring.dbr=Built-in Ring\n"
       "records/items/gearrelic/b001_relic.dbr=Calamity\n"
       "records/items/new/unknown.dbr=\n",
       "item names from the game in "},
      {"files in other cases",
       [](testing::TempDir& d) {
         const std::string arc = testing::ReadFileBytes(d / "game/resources/Text_EN.arc");
         const std::string arz = testing::ReadFileBytes(d / "game/database/database.arz");
         fs::remove_all(d / "game");
         d.WriteFile("game/Resources/text_en.arc", arc);
         d.WriteFile("game/DataBase/Database.ARZ", arz);
       },
       "records/items/gearaccessories/rings/a01_ring.dbr=Built-in Ring\n"
       "records/items/gearrelic/b001_relic.dbr=Calamity\n"
       "records/items/new/unknown.dbr=\n",
       "item names from the game in "},
      {"no text archive", [](testing::TempDir& d) { fs::remove(d / "game/resources/Text_EN.arc"); },
       std::nullopt,
       "has no text archive (resources/Text_EN.arc); item names come from the built-in catalogue"},
      {"texts that name no item",
       [](testing::TempDir& d) {
         d.WriteFile("game/resources/Text_EN.arc",
                     TextArchiveWriter().Add("tags_items.txt", "tagOther=Other\n").Bytes());
       },
       std::nullopt, "name none of its items; item names come from the built-in catalogue"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "game");
    fs::remove_all(dir_ / "cache");
    SetUp();
    dir_.WriteFile("game/database/database.arz", twoItems);
    c.apply(dir_);
    // Built, then from the cache: both give the same.
    for (const bool cached : {false, true}) {
      const CatalogueChoice choice =
          LoadGameCatalogue({dir_ / "game", {}, {}, dir_ / "cache", builtIn});
      EXPECT_EQ(choice.text, c.text) << c.name << (cached ? " (cached)" : "");
      EXPECT_THAT(choice.note, HasSubstr(c.note)) << c.name << (cached ? " (cached)" : "");
    }
  }
}

TEST_F(GameCatalogue, DamagedGameFileGivesNoteAndNoText) {
  dir_.WriteFile("game/database/database.arz", std::string("\x02\x00\x03\x00", 4));
  const CatalogueChoice choice = Load();
  EXPECT_FALSE(choice.text);
  EXPECT_THAT(choice.note, HasSubstr("database.arz: the header at offset 4 runs past the end"));
  EXPECT_THAT(choice.note, HasSubstr("built-in catalogue"));
}

TEST_F(GameCatalogue, NoGameSaysWhereItLooked) {
  const CatalogueChoice choice =
      LoadGameCatalogue({std::nullopt, dir_ / "viewer", {dir_ / "steam"}, dir_ / "cache", {}});
  EXPECT_FALSE(choice.text);
  EXPECT_EQ(choice.note, "no game found (looked in " + (dir_ / "viewer").string() +
                             " and every folder above it, " +
                             (dir_ / "steam" / "steamapps" / "common" / "Grim Dawn").string() +
                             "); item names come from the built-in catalogue");
}

// The note names the cache's folder and why the cache could not go there. A symbolic link in
// the folder's place is not followed: nothing lands where it leads.
TEST_F(GameCatalogue, CacheThatCannotBeSavedIsNotedWithItsFolderAndWhy) {
  struct Case {
    const char* name;
    std::function<void(GameCatalogue&)> arrange;
    const char* why;
    bool posixOnly = false;
  } const cases[] = {
      {"a file in the folder's place",
       [](GameCatalogue& t) { t.dir_.WriteFile("cache", "a file where the folder should be"); },
       " is not a folder"},
      // MinGW's std::filesystem makes no symbolic links ("Function not implemented").
      {"a link in the folder's place",
       [](GameCatalogue& t) {
         fs::create_directory_symlink(t.dir_.MakeDir("elsewhere"), t.dir_ / "cache");
       },
       " is a symbolic link; the cache is not written through one", true},
  };
  for (const Case& c : cases) {
    if (c.posixOnly && testing::ThisSystem() != testing::System::kPosix) continue;
    fs::remove_all(dir_ / "cache");
    c.arrange(*this);
    const CatalogueChoice choice = Load();
    EXPECT_EQ(choice.text, "records/items/gearrelic/b001_relic.dbr=Calamity\n") << c.name;
    EXPECT_THAT(choice.note, HasSubstr("(not cached: the folder " + (dir_ / "cache").string() +
                                       c.why + ")"))
        << c.name;
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "item_catalogue.txt")) << c.name;
  }
}

}  // namespace
}  // namespace tessaly::game_data
