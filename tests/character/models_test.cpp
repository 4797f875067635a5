#include "character/models.h"

#include <gtest/gtest.h>

#include <set>

#include "base/errors.h"

namespace tessaly::character {
namespace {

// The class digits follow a 17-character prefix.
const std::string kPrefix = "tagSkillClassName";

struct TagCase {
  std::string tag;
  std::string class1, class2, dualName;
};

TEST(DecodeClassTagTest, DigitsGiveClassNamesAndDualTitle) {
  const TagCase cases[] = {
      {kPrefix, "", "", "CLASSLESS"},
      {"", "", "", "CLASSLESS"},
      {"short", "", "", "CLASSLESS"},
      {kPrefix + "07", "Inquisitor", "", "Inquisitor"},
      {kPrefix + "01", "Soldier", "", "Soldier"},
      {kPrefix + "09", "Oathkeeper", "", "Oathkeeper"},
      {kPrefix + "0104", "Soldier", "Nightblade", "Blademaster"},
      {kPrefix + "0102", "Soldier", "Demolitionist", "Commando"},
      {kPrefix + "0809", "Necromancer", "Oathkeeper", "Oppressor"},
      {kPrefix + "0506", "Arcanist", "Shaman", "Druid"},
      {kPrefix + "0709", "Inquisitor", "Oathkeeper", "Paladin"},
      // Titles only where the second class number is the larger.
      {kPrefix + "0402", "Nightblade", "Demolitionist", ""},
      {kPrefix + "0303", "Occulist", "Occulist", ""},
      // The prefix is counted in characters, not bytes.
      {"tagSkillClassNam\xC3\xA9"
       "05",
       "Arcanist", "", "Arcanist"},
      // Numbers outside the tables give empty names, never a read outside them.
      {kPrefix + "00", "", "", ""},
      {kPrefix + "10", "", "", ""},
      {kPrefix + "99", "", "", ""},
      {kPrefix + "0001", "", "Soldier", ""},
      {kPrefix + "0100", "Soldier", "", ""},
      {kPrefix + "0110", "Soldier", "", ""},
      {kPrefix + "0901", "Oathkeeper", "Soldier", ""},  // there is no ninth row of titles
      {kPrefix + "0909", "Oathkeeper", "Oathkeeper", ""},
      {kPrefix + "9999", "", "", ""},
  };
  for (const auto& c : cases) {
    TCharacterHeader h;
    h.Tag = c.tag;
    DecodeClassTag(h);
    EXPECT_EQ(h.Class1, c.class1) << c.tag;
    EXPECT_EQ(h.Class2, c.class2) << c.tag;
    EXPECT_EQ(h.DualName, c.dualName) << c.tag;
  }
}

TEST(DecodeClassTagTest, OtherDigitCountsChangeNothingAndOnlyClassFieldsAreTouched) {
  TCharacterHeader before;
  before.Name = "Vessa";
  before.Class1 = "a";
  before.Class2 = "b";
  before.DualName = "c";
  before.Level = 12;
  before.Sex = "Male";
  before.Hardcore = 'Y';
  for (const char* digits : {"1", "010", "01020", "0102030"}) {
    TCharacterHeader h = before;
    h.Tag = kPrefix + digits;
    DecodeClassTag(h);
    TCharacterHeader expected = before;
    expected.Tag = h.Tag;
    EXPECT_EQ(h, expected) << digits;
  }
  TCharacterHeader h = before;
  h.Tag = kPrefix + "0104";
  DecodeClassTag(h);
  EXPECT_EQ(h.Name, "Vessa");
  EXPECT_EQ(h.Level, 12u);
  EXPECT_EQ(h.Sex, "Male");
  EXPECT_EQ(h.Hardcore, 'Y');
}

TEST(DecodeClassTagTest, DigitsThatAreNotDecimalFailNamingThePair) {
  const std::pair<std::string, std::string> cases[] = {
      {"ab", "''ab'' is not a valid integer value"},
      {"0x", "''0x'' is not a valid integer value"},
      {"-1", "''-1'' is not a valid integer value"},
      {" 1", "'' 1'' is not a valid integer value"},
      {"01ab", "''ab'' is not a valid integer value"},
      {"zz01", "''zz'' is not a valid integer value"},
      {"\xC3\xA9"
       "1",
       "''\xC3\xA9"
       "1'' is not a valid integer value"},
  };
  for (const auto& [digits, message] : cases) {
    TCharacterHeader h;
    h.Tag = kPrefix + digits;
    try {
      DecodeClassTag(h);
      ADD_FAILURE() << digits << " decoded";
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(NameTablesTest, DualTitlesOnlyAboveTheDiagonalAndAllDistinct) {
  std::set<std::string_view> titles;
  for (std::uint32_t a = 1; a <= 8; ++a) {
    for (std::uint32_t b = 1; b <= 9; ++b) {
      EXPECT_EQ(DualClassName(a, b).empty(), b <= a) << a << "," << b;
      if (b > a) titles.insert(DualClassName(a, b));
    }
  }
  EXPECT_EQ(titles.size(), 36u);
}

TEST(NameTablesTest, LookupsOutsideATableGiveEmptyNames) {
  EXPECT_EQ(SexName(0), "Female");
  EXPECT_EQ(SexName(1), "Male");
  EXPECT_EQ(SexName(2), "");
  EXPECT_EQ(SexName(255), "");
  EXPECT_EQ(DifficultyName(2), "Ultimate");
  EXPECT_EQ(DifficultyName(3), "");
  EXPECT_EQ(ClassName(0), "");
  EXPECT_EQ(ClassName(9), "Oathkeeper");
  EXPECT_EQ(ClassName(10), "");
  EXPECT_EQ(DualClassName(0, 1), "");
  EXPECT_EQ(DualClassName(9, 9), "");
  EXPECT_EQ(DualClassName(8, 10), "");
  // Any non-zero flag byte means true.
  EXPECT_EQ(BoolChar(0), 'N');
  EXPECT_EQ(BoolChar(1), 'Y');
  EXPECT_EQ(BoolChar(2), 'Y');
  EXPECT_EQ(BoolChar(255), 'Y');
}

}  // namespace
}  // namespace tessaly::character
