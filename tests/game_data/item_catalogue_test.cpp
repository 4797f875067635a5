#include "game_data/item_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "character/item_names.h"
#include "game_data/record_database.h"
#include "game_data/text_archive.h"
#include "tests/support/error_of.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/temp_dir.h"

namespace tessaly::game_data {
namespace {

using testing::ArcStorage;
using testing::IntField;
using testing::RecordDatabaseWriter;
using testing::StringField;
using testing::TextArchiveWriter;

TEST(DisplayName, DropsFormattingCodesAndControlCharacters) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"Calamity", "Calamity"},
      {"^yCalamity", "Calamity"},
      {"^ySalazar's ^wSovereign Blade", "Salazar's Sovereign Blade"},
      {"{^E}Wilhelm's Wondrous Wargem", "Wilhelm's Wondrous Wargem"},
      {"{^E}  Shiv ^w ", "Shiv"},
      {"Two^", "Two^"},                      // no letter after it: not a code
      {"3^2 Axe", "3^2 Axe"},                // the same
      {"Open {^E", "Open {"},                // unclosed: only the "^E" is a code
      {"Ring {of} Fire", "Ring {of} Fire"},  // braces without "^" are text
      {"Tab\tand\rbreak", "Tab andbreak"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayName(c.text), c.name) << c.text;
}

TEST(AddTagTexts, ReadsTagLinesSkippingCommentsAndBlanks) {
  TagTexts tags{{"tagKept", "Kept"}, {"tagReplaced", "Old"}};
  AddTagTexts(
      "\xEF\xBB\xBFtagFirst=First\r\n"
      "# tagComment=No\r\n"
      "\r\n"
      "   \n"
      "tagReplaced=New\n"
      "  tagSpaced = With = sign\n"
      "noEqualsSign\n"
      "=no tag\n"
      "tagEmpty=\n"
      "tagLast=Last",
      tags);
  EXPECT_EQ(tags, (TagTexts{{"tagKept", "Kept"},
                            {"tagFirst", "First"},
                            {"tagReplaced", "New"},
                            {"tagSpaced", " With = sign"},
                            {"tagEmpty", ""},
                            {"tagLast", "Last"}}));
}

// `text` as UTF-16 with its byte-order mark.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  }
  return bytes;
}

// Text files as the game's tools and editors leave them.
struct EncodedText {
  const char* name;
  std::string bytes;
  TagTexts tags;
};
std::vector<EncodedText> EncodedTexts() {
  return {
      {"UTF-16LE",
       Utf16(u"tagA=\u00C4rger\r\ntagB=\U0001D11E Clef", true),
       {{"tagA", "\xC3\x84rger"}, {"tagB", "\xF0\x9D\x84\x9E Clef"}}},
      {"UTF-16BE",
       Utf16(u"tagA=\u00C4rger\ntagB=B", false),
       {{"tagA", "\xC3\x84rger"}, {"tagB", "B"}}},
      {"UTF-16 with a mark starting a later line",
       Utf16(u"tagA=A\r\n\uFEFFtagB=B", true),
       {{"tagA", "A"}, {"tagB", "B"}}},
      {"UTF-16 with an odd last byte", Utf16(u"tagA=A", true) + "x", {{"tagA", "A"}}},
      {"only a UTF-16 mark", "\xFF\xFE", {}},
      {"CR only", "tagA=A\rtagB=B\r", {{"tagA", "A"}, {"tagB", "B"}}},
      {"CR, LF and CRLF mixed",
       "tagA=A\r\ntagB=B\ntagC=C\rtagD=D",
       {{"tagA", "A"}, {"tagB", "B"}, {"tagC", "C"}, {"tagD", "D"}}},
      {"a UTF-8 mark starting a later line",
       "tagA=A\n\xEF\xBB\xBFtagB=B\n",
       {{"tagA", "A"}, {"tagB", "B"}}},
      {"a UTF-8 mark inside a text stays", "tagA=A\xEF\xBB\xBF", {{"tagA", "A\xEF\xBB\xBF"}}},
  };
}

TEST(AddTagTexts, ReadsEveryEncodingAndLineEnd) {
  for (const auto& c : EncodedTexts()) {
    TagTexts tags;
    AddTagTexts(c.bytes, tags);
    EXPECT_EQ(tags, c.tags) << c.name;
  }
}

// From an archive a text file is read part by part: parts this small split byte-order marks,
// code units, surrogate pairs and CRLF line ends at every place, and the tags are still the same.
TEST(AddTagTexts, ReadsTheSameFromAnArchiveWhereverItsPartsEnd) {
  for (const auto& c : EncodedTexts()) {
    for (const size_t partSize : {1, 2, 3, 5}) {
      for (const ArcStorage storage : {ArcStorage::kStoredParts, ArcStorage::kLz4Parts}) {
        const TextArchive archive(
            TextArchiveWriter().Add("tags.txt", c.bytes, storage, partSize).Bytes(), "Text_EN.arc");
        TagTexts tags;
        AddTagTexts(archive, tags);
        EXPECT_EQ(tags, c.tags) << c.name << ", parts of " << partSize;
      }
    }
  }
}

// A game folder with the base game and one expansion: the expansion replaces a record and a tag.
// The expansion's text is UTF-16 with CR line ends, as some editors save it.
class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile(
        "database/database.arz",
        RecordDatabaseWriter()
            .Add("records/items/gearweapons/swords1h/a00_sword001.dbr", "WeaponMelee_Sword",
                 {IntField("itemLevel", 1), StringField("itemNameTag", "tagSword001")})
            .Add("records/items/gearrelic/b001_relic.dbr", "ItemRelic",
                 {StringField("description", "tagRelicB001")})
            .Add("records/items/enemygear/gear_humanpossessed_apprenticetorso01.dbr",
                 "ArmorProtective_Chest", {StringField("itemNameTag", "tagUndefined")})
            .Add("records/items/misc/untagged.dbr", "ItemNote", {IntField("itemLevel", 1)})
            // Paths no catalogue line can hold: left out.
            .Add("records/items/misc/a=b.dbr", "ItemNote",
                 {StringField("itemNameTag", "tagHelm01")})
            .Add("records/items/misc/line\nbreak.dbr", "ItemNote",
                 {StringField("itemNameTag", "tagHelm01")})
            .Add("records/items/misc/cr\rbreak.dbr", "ItemNote",
                 {StringField("itemNameTag", "tagHelm01")})
            // An empty name tag is no tag: the description names the item.
            .Add("records/items/misc/emptytag.dbr", "ItemNote",
                 {StringField("itemNameTag", ""), StringField("description", "tagRelicB001")})
            .Add("records/creatures/npcs/smith.dbr", "Npc",
                 {StringField("itemNameTag", "tagSword001")})
            .Add("records/items/gearhead/helm01.dbr", "ArmorProtective_Head",
                 {StringField("itemNameTag", "tagHelm01")})
            .Add("records/items/gearhead/helm02.dbr", "ArmorProtective_Head",
                 {StringField("itemNameTag", "tagHelm02")})
            .Bytes(3));
    dir_.WriteFile("resources/Text_EN.arc",
                   TextArchiveWriter()
                       .Add("text_en/tags_ui.txt", "tagUi=Menu\n")
                       .Add("text_en/tags_items.txt",
                            "\xEF\xBB\xBF# items\r\ntagSword001=Shiv\r\ntagRelicB001=^yCalamity\r\n"
                            "tagHelm01=Old Helm\r\ntagHelm02=Cap\r\n",
                            ArcStorage::kLz4Parts, 32)
                       .Bytes());
    dir_.WriteFile("gdx1/database/GDX1.arz",
                   RecordDatabaseWriter()
                       .Add("records/items/gearhead/helm01.dbr", "ArmorProtective_Head",
                            {StringField("itemNameTag", "tagGdxHelm01")})
                       .Add("records/storyelementsgdx2/questassets/areag_n.dbr", "QuestItem",
                            {StringField("itemNameTag", "tagWargem")})
                       .Bytes());
    dir_.WriteFile("gdx1/resources/Text_EN.arc",
                   TextArchiveWriter()
                       .Add("text_en/tagsgdx1_items.txt",
                            Utf16(u"tagGdxHelm01=Iron Helm\rtagHelm02=Leather Cap\r"
                                  u"tagWargem={^E}Wilhelm's Wondrous Wargem\r",
                                  true))
                       .Bytes());
  }
  testing::TempDir dir_;
};

TEST_F(GameFolder, FindsFilesBaseGameFirst) {
  dir_.WriteFile("gdx3/database/GDX3.arz", "");  // an expansion without text of its own
  const GameFiles files = GameFilesIn(dir_.Path());
  EXPECT_EQ(files.databases, (std::vector<std::filesystem::path>{dir_ / "database/database.arz",
                                                                 dir_ / "gdx1/database/GDX1.arz",
                                                                 dir_ / "gdx3/database/GDX3.arz"}));
  EXPECT_EQ(files.textArchives,
            (std::vector<std::filesystem::path>{dir_ / "resources/Text_EN.arc",
                                                dir_ / "gdx1/resources/Text_EN.arc"}));
  EXPECT_TRUE(HoldsGame(dir_.Path()));
  EXPECT_FALSE(HoldsGame(dir_ / "gdx1"));
}

TEST_F(GameFolder, BuildsCatalogueLinesWithExpansionsReplacing) {
  EXPECT_EQ(BuildItemCatalogue(GameFilesIn(dir_.Path())),
            "records/items/enemygear/gear_humanpossessed_apprenticetorso01.dbr=\n"
            "records/items/gearhead/helm01.dbr=Iron Helm\n"
            "records/items/gearhead/helm02.dbr=Leather Cap\n"
            "records/items/gearrelic/b001_relic.dbr=Calamity\n"
            "records/items/gearweapons/swords1h/a00_sword001.dbr=Shiv\n"
            "records/items/misc/emptytag.dbr=Calamity\n"
            "records/storyelementsgdx2/questassets/areag_n.dbr=Wilhelm's Wondrous Wargem\n");
}

// An expansion's database of zeros, larger than a database can be, is refused by its header
// without being read.
TEST_F(GameFolder, DatabaseIsJudgedByItsHeaderFirst) {
  const auto path = dir_.WriteFile("gdx1/database/GDX1.arz", "");
  std::filesystem::resize_file(path, std::uintmax_t{5} << 30);  // sparse: takes no space
  EXPECT_THAT(testing::ErrorOf([&] { BuildItemCatalogue(GameFilesIn(dir_.Path())); }),
              ::testing::HasSubstr("GDX1.arz: not a record database of version 3"));
}

// The built catalogue serves the lookups the compiled-in one does.
TEST_F(GameFolder, BuiltCatalogueGivesGetDescResults) {
  const character::TItemNames names(BuildItemCatalogue(GameFilesIn(dir_.Path())));
  const struct {
    const char* tag;
    const char* desc;
  } cases[] = {
      {"records/items/gearrelic/b001_relic.dbr", "Calamity"},
      {"RECORDS/ITEMS/GEARRELIC/B001_RELIC.DBR", "Calamity"},
      {"records/storyelementsgdx2/questassets/areag_n.dbr", "Wilhelm's Wondrous Wargem"},
      {"records/items/enemygear/gear_humanpossessed_apprenticetorso01.dbr",
       "records/items/enemygear/gear_humanpossessed_apprenticetorso01.dbr"},
      {"records/items/misc/untagged.dbr", "records/items/misc/untagged.dbr"},
      {"records/creatures/npcs/smith.dbr", "records/creatures/npcs/smith.dbr"},
      {"records/items/gearhead/helm01.dbr=Iron Helm",
       "records/items/gearhead/helm01.dbr=Iron Helm"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(names.GetDesc(c.tag), c.desc) << c.tag;
}

// A later database's record without a tag takes the earlier record's line away.
TEST(BuildItemCatalogue, LaterRecordWithoutTagReplacesEarlierName) {
  RecordDatabase base(RecordDatabaseWriter()
                          .Add("records/items/a.dbr", "Item", {StringField("itemNameTag", "tagA")})
                          .Add("records/items/B.dbr", "Item", {StringField("itemNameTag", "tagB")})
                          .Bytes(),
                      "base.arz");
  RecordDatabase expansion(
      RecordDatabaseWriter()
          .Add("records/items/A.dbr", "Item", {})
          .Add("records/items/b.dbr", "Item", {StringField("itemNameTag", "tagA")})
          .Bytes(),
      "gdx.arz");
  EXPECT_EQ(BuildItemCatalogue({&base, &expansion}, {{"tagA", "Alpha"}, {"tagB", "Beta"}}),
            "records/items/b.dbr=Alpha\n");
}

// A database of many item records, read several runs of records at a time: the lines are those of
// one record after another, a later record of a path (in any case) replacing an earlier one
// wherever the two fall, from memory and from a game folder's files alike.
TEST(BuildItemCatalogue, ManyItemsGiveTheLinesOfOneRecordAfterAnother) {
  constexpr int kItems = 3000;
  RecordDatabaseWriter writer;
  std::map<std::string, std::string> lines;  // by path in lower case
  std::string texts;
  TagTexts tags;
  for (int i = 0; i < kItems; ++i) {
    const std::string n = std::to_string(i), path = "records/items/i" + n + ".dbr";
    writer.Add(path, "Item", {IntField("itemLevel", i), StringField("itemNameTag", "tag" + n)});
    if (i % 3 == 0) writer.Add("records/creatures/c" + n + ".dbr", "Monster", {});
    lines[path] = path + "=Name " + n;
    texts += "tag" + n + "=Name " + n + "\r\n";
    tags["tag" + n] = "Name " + n;
  }
  writer.Add("RECORDS/ITEMS/I5.DBR", "Item", {StringField("itemNameTag", "tag2990")});
  lines["records/items/i5.dbr"] = "RECORDS/ITEMS/I5.DBR=Name 2990";
  writer.Add("records/items/I7.dbr", "Item", {});
  lines.erase("records/items/i7.dbr");
  std::string expected;
  for (const auto& [key, line] : lines) expected += line + "\n";

  const std::string bytes = writer.Bytes();
  const RecordDatabase db(bytes, "database.arz");
  EXPECT_EQ(BuildItemCatalogue({&db}, tags), expected);
  testing::TempDir dir;
  dir.WriteFile("database/database.arz", bytes);
  dir.WriteFile("resources/Text_EN.arc",
                TextArchiveWriter()
                    .Add("text_en/tags_items.txt", texts, ArcStorage::kLz4Parts, 4096)
                    .Bytes());
  EXPECT_EQ(BuildItemCatalogue(GameFilesIn(dir.Path())), expected);
}

// Of two damaged item records the first is named, however long the records before it take
// (the later one starts a run of its own and fails at once).
TEST(BuildItemCatalogue, TheFirstDamagedRecordIsNamed) {
  RecordDatabaseWriter writer;
  for (int i = 0; i < 3000; ++i) {
    const bool damaged = i == 511 || i == 2816;
    writer.Add("records/items/i" + std::to_string(i) + ".dbr", "Item",
               {damaged ? testing::DbField{2, "itemNameTag", {999999}, {}}
                        : StringField("itemNameTag", "tag")});
  }
  const RecordDatabase db(writer.Bytes(), "database.arz");
  for (int attempt = 0; attempt < 5; ++attempt)
    EXPECT_THAT(testing::ErrorOf([&] { BuildItemCatalogue({&db}, {}); }),
                ::testing::HasSubstr("record records/items/i511.dbr: field itemNameTag names "
                                     "string 999999"));
}

}  // namespace
}  // namespace tessaly::game_data
