#include "character/item_names.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tessaly::character
