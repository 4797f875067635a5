#include "character/item_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tessaly::character {
namespace {

TEST(ItemNamesTest, CompiledCatalogueLooksUpWithoutRegardToCase) {
  const TItemNames names;
  struct Case {
    std::string tag;
    std::string expected;
  } cases[] = {
      {"records/items/gearrelic/b001_relic.dbr", "Calamity"},
      {"RECORDS/ITEMS/GEARRELIC/B001_RELIC.DBR", "Calamity"},
      {"records/items/gearweapons/swords1h/a00_sword001.dbr", "Shiv"},
      {"records/items/misc/farmtool_rake01.dbr", "Shiv"},
      {"records/storyelementsgdx2/questassets/areag_n.dbr", "Wilhelm's Wondrous Wargem"},
      // Not in the catalogue, an empty name, the empty tag, a tag holding "=": the tag itself.
      {"records/items/nowhere.dbr", "records/items/nowhere.dbr"},
      {"records/items/enemygear/gear_humanpossessed_apprenticetorso01.dbr",
       "records/items/enemygear/gear_humanpossessed_apprenticetorso01.dbr"},
      {"", ""},
      {"records/items/gearrelic/b001_relic.dbr=Calamity",
       "records/items/gearrelic/b001_relic.dbr=Calamity"},
  };
  for (const auto& c : cases) EXPECT_EQ(names.GetDesc(c.tag), c.expected) << c.tag;
}

TEST(ItemNamesTest, SplitsAtEveryKindOfLineBreakAndDropsRepeatedLines) {
  const TItemNames names("b.dbr=Bee\r\na.dbr=Ay\rc.dbr=Sea\nA.DBR=AY\r\nno equals sign\r\n");
  EXPECT_EQ(names.Count(), 4u);  // "A.DBR=AY" repeats "a.dbr=Ay" without regard to case
  EXPECT_EQ(names.GetDesc("a.dbr"), "Ay");
  EXPECT_EQ(names.GetDesc("B.dbr"), "Bee");
  EXPECT_EQ(names.GetDesc("c.dbr"), "Sea");
  EXPECT_EQ(names.GetDesc("no equals sign"), "no equals sign");
}

TEST(ItemNamesTest, FirstLineInSortedOrderWinsForKeysThatDifferOnlyInCase) {
  // Upper-cased, "X.DBR=ALPHA2" sorts before "X.DBR=BETA", so its name is the one found.
  const TItemNames names("x.dbr=Beta\nX.DBR=alpha2\n");
  EXPECT_EQ(names.GetDesc("x.dbr"), "alpha2");
}

TEST(ItemNamesTest, NameIsEverythingAfterTheFirstEqualsSign) {
  const TItemNames names("k.dbr=a=b\n");
  EXPECT_EQ(names.GetDesc("k.dbr"), "a=b");
}

// Lines that share long paths and differ in letter case only past their first words: the
// comparisons, the dropping of repeats and the lookup all ignore case there too.
TEST(ItemNamesTest, LongPathsDifferingInCaseFarInAreOneKey) {
  const struct {
    const char* name;
    std::string text;
    std::string tag;
    std::string expected;
    size_t count;
  } cases[] = {
      {"repeat past the shared words is dropped",
       "records/items/gear/sword01.dbr=Sword\nrecords/items/GEAR/SWORD01.DBR=SWORD\n",
       "Records/Items/Gear/Sword01.dbr", "Sword", 1},
      {"a case difference and a real one in the same word: two items",
       "records/items/Gear/a01.dbr=Same\nrecords/items/gear/b01.dbr=Same\n",
       "records/items/gear/b01.dbr", "Same", 2},
      {"first in case-blind order wins, text unsorted",
       "records/items/gear/x.dbr=Beta\nrecords/items/GEAR/X.dbr=alpha2\n",
       "RECORDS/ITEMS/GEAR/X.DBR", "alpha2", 2},
      {"already in case-blind order, not in byte order",
       "records/items/gear/a.dbr=Ay\nrecords/items/GEAR/B.dbr=Bee\nrecords/items/gear/c.dbr=Sea\n",
       "records/items/gear/b.dbr", "Bee", 3},
      {"key of a whole number of words (24 bytes)",
       "records/items/abcde.dbr=Whole\nrecords/items/abcdf.dbr=Other\n",
       "RECORDS/ITEMS/ABCDE.DBR", "Whole", 2},
  };
  for (const auto& c : cases) {
    const TItemNames names(c.text);
    EXPECT_EQ(names.Count(), c.count) << c.name;
    EXPECT_EQ(names.GetDesc(c.tag), c.expected) << c.name;
  }
}

// The names outlive the text they were built from, and survive being copied and moved.
TEST(ItemNamesTest, NamesOutliveTheirTextAndSurviveCopyAndMove) {
  auto text = std::make_unique<std::string>("records/items/gear/ring01.dbr=Ring\n");
  TItemNames built(*text);
  text->assign(text->size(), '#');
  text.reset();
  const TItemNames copy = built;
  const TItemNames moved = std::move(built);
  EXPECT_EQ(copy.GetDesc("records/items/gear/ring01.dbr"), "Ring");
  EXPECT_EQ(moved.GetDesc("records/items/gear/ring01.dbr"), "Ring");
}

}  // namespace
}  // namespace tessaly::character
