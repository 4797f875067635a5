#include "character/character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/errors.h"
#include "platform/file_in_use.h"
#include "tests/support/character_load.h"
#include "tests/support/save_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::character {
namespace {

using testing::LoadError;

using testing::CharacterSpec;
using testing::ItemSpec;
using testing::MakeCharacterFile;
using testing::SackSpec;
using testing::SaveFileBuilder;
using testing::TempDir;

class CharacterTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& bytes) const {
    return dir_.WriteFile("_Vessa/player.gdc", bytes);
  }
  std::filesystem::path Write(const CharacterSpec& character) const {
    return Write(MakeCharacterFile(character));
  }
  TCharacter Load(const CharacterSpec& character) const { return TCharacter(Write(character)); }

  TempDir dir_;
};

TEST_F(CharacterTest, DefaultCharacterLoadsEveryRecord) {
  const CharacterSpec character;
  const TCharacter c = Load(character);

  TCharacterHeader header;
  header.Name = "Vessa";
  header.Class1 = "Soldier";
  header.Class2 = "Nightblade";
  header.DualName = "Blademaster";
  header.Tag = "tagSkillClassName0104";
  header.Level = 62;
  header.Sex = "Female";
  header.Hardcore = 'Y';
  EXPECT_EQ(c.Header(), header);

  TCharacterInfo info;
  info.Texture = "creatures/pc/hero02.tex";
  info.Money = 1234567;
  info.LootMode = 0;  // version 5 carries none
  info.CurrentTribute = 321;
  info.IsInMainQuest = 'Y';
  info.HasBeenInGame = 'Y';
  info.Difficulty = 1;
  info.GreatestDifficulty = 2;
  info.GreatestSurvivalDifficulty = 1;
  info.CompassState = 2;
  info.SkillWindowHelp = 'N';
  info.AltConfig = 'Y';
  info.AltConfigEnabled = 'N';
  EXPECT_EQ(c.Information(), info);

  const TCharacterStats stats{62, 9876543, 4, 7, 2, 55, 450.5f, 322.0f, 198.25f, 4012.0f, 1500.75f};
  EXPECT_EQ(c.Stats(), stats);

  TCharacterEquipment equipment;
  equipment.Head = character.equipped[0];
  equipment.Chest = character.equipped[2];
  equipment.Ring1 = character.equipped[6];
  equipment.Weapon1 = character.equipped[12];
  equipment.Weapon2Alt = character.equipped[15];
  EXPECT_EQ(c.Equipment(), equipment);
}

TEST_F(CharacterTest, EquippedSlotsFollowTheFileOrder) {
  CharacterSpec character;
  for (std::size_t i = 0; i < character.equipped.size(); ++i) {
    character.equipped[i] = "records/items/slot" + std::to_string(i) + ".dbr";
  }
  const TCharacter c = Load(character);
  const TCharacterEquipment& e = c.Equipment();
  const std::string* slots[] = {&e.Head,    &e.Amulet,   &e.Chest,      &e.Legs,
                                &e.Feet,    &e.Hands,    &e.Ring1,      &e.Ring2,
                                &e.Belt,    &e.Shoulder, &e.Medal,      &e.Relic,
                                &e.Weapon1, &e.Weapon2,  &e.Weapon1Alt, &e.Weapon2Alt};
  for (std::size_t i = 0; i < character.equipped.size(); ++i)
    EXPECT_EQ(*slots[i], character.equipped[i]);
}

// Written value by value from the layout rather than through MakeCharacterFile, so the layout
// helper and the reader cannot share a mistake.
TEST_F(CharacterTest, HandWrittenVersionOneFileLoads) {
  SaveFileBuilder b(0x89ABCDEF);
  b.Dword(0x58434447);
  b.Dword(1).WideString("\xC3\x89lodie").Byte(1).AnsiString("tagSkillClassName06").Dword(3).Byte(0);
  b.CheckWord().Dword(6).Bytes(std::string(16, '\x5A'));
  b.BeginBlock(1).Dword(3).Byte(0).Byte(1).Byte(0).Byte(0).Dword(50);
  b.Byte(1).Dword(2).Byte(1).Byte(1).Byte(0).AnsiString("").EndBlock();
  b.BeginBlock(2).Dword(8);
  for (std::uint32_t v : {3u, 100u, 0u, 1u, 0u, 0u}) b.Dword(v);
  for (float v : {50.0f, 50.0f, 50.0f, 250.0f, 250.0f}) b.Float(v);
  b.EndBlock();
  b.BeginBlock(3).Dword(4).Byte(0).EndBlock();

  const TCharacter c(Write(b.Data()));
  EXPECT_EQ(c.Header().Name, "\xC3\x89lodie");
  EXPECT_EQ(c.Header().Sex, "Male");
  EXPECT_EQ(c.Header().DualName, "Shaman");
  EXPECT_EQ(c.Header().Level, 3u);
  EXPECT_EQ(c.Header().Hardcore, 'N');
  EXPECT_EQ(c.Information().Money, 50u);
  EXPECT_EQ(c.Information().CompassState, 1);
  EXPECT_EQ(c.Information().LootMode, 2u);
  EXPECT_EQ(c.Information().HasBeenInGame, 'Y');
  EXPECT_EQ(c.Information().SkillWindowHelp, 'Y');
  EXPECT_EQ(c.Information().AltConfigEnabled, 'N');
  EXPECT_EQ(c.Stats().Experience, 100u);
  EXPECT_EQ(c.Stats().Energy, 250.0f);
  EXPECT_EQ(c.Equipment(), TCharacterEquipment());
}

using Change = std::function<void(CharacterSpec&)>;

// Where in the file a check's failure must first show when the file is cut short: right after the
// changed word; right after the word that follows a changed block length (the version after the
// length); or right before a check word, read by none of the checks before it.
enum class Reach { kChangedWord, kWordAfterLength, kBeforeCheckWord };

struct FaultCase {
  const char* name;
  Change change;
  std::string message;
  Reach reach = Reach::kChangedWord;
  Change breakCheckWord = nullptr;  // for kBeforeCheckWord: spoils the check word that follows
};

const Change kHeaderCheck = [](CharacterSpec& s) { s.headerCheck = 7; };
const Change kInfoCheck = [](CharacterSpec& s) { s.infoFrame.check = 7; };
const Change kStatsCheck = [](CharacterSpec& s) { s.statsFrame.check = 7; };
const Change kInventoryCheck = [](CharacterSpec& s) { s.inventoryFrame.check = 7; };

// One row per check of the loader, in the order the checks can arise.
const FaultCase kFaults[] = {
    {"magic", [](CharacterSpec& s) { s.magic = 0x58434446; }, "Invalid player.gdc file"},
    {"header version 0", [](CharacterSpec& s) { s.headerVersion = 0; }, "Invalid header version 0"},
    {"header version 3", [](CharacterSpec& s) { s.headerVersion = 3; }, "Invalid header version 3"},
    {"header version unsigned", [](CharacterSpec& s) { s.headerVersion = 0xFFFFFFFF; },
     "Invalid header version 4294967295"},
    {"class digits", [](CharacterSpec& s) { s.tag = "tagSkillClassName0x"; },
     "''0x'' is not a valid integer value", Reach::kBeforeCheckWord, kHeaderCheck},
    {"header check word", kHeaderCheck, "Invalid header checksum"},
    {"file version 5", [](CharacterSpec& s) { s.fileVersion = 5; }, "Invalid file version 5"},
    {"file version 9", [](CharacterSpec& s) { s.fileVersion = 9; }, "Invalid file version 9"},
    {"file version unsigned", [](CharacterSpec& s) { s.fileVersion = 0x80000006; },
     "Invalid file version 2147483654"},
    {"info identifier", [](CharacterSpec& s) { s.infoFrame.id = 2; }, "Invalid block ID"},
    {"info version 2", [](CharacterSpec& s) { s.info.version = 2; }, "Invalid info version",
     Reach::kWordAfterLength},
    {"info version 6", [](CharacterSpec& s) { s.info.version = 6; }, "Invalid info version",
     Reach::kWordAfterLength},
    {"info length long", [](CharacterSpec& s) { s.infoFrame.lengthDelta = 1; },
     "Bad info block size", Reach::kBeforeCheckWord, kInfoCheck},
    {"info length short", [](CharacterSpec& s) { s.infoFrame.lengthDelta = -1; },
     "Bad info block size", Reach::kBeforeCheckWord, kInfoCheck},
    {"info check word", [](CharacterSpec& s) { s.infoFrame.check = 0x80000000; },
     "Bad info block crc"},
    {"stats identifier", [](CharacterSpec& s) { s.statsFrame.id = 3; }, "Invalid block ID"},
    {"stats version 7", [](CharacterSpec& s) { s.stats.version = 7; }, "Invalid stats version"},
    {"stats version 9", [](CharacterSpec& s) { s.stats.version = 9; }, "Invalid stats version"},
    {"stats length long", [](CharacterSpec& s) { s.statsFrame.lengthDelta = 1; },
     "Bad stat block size", Reach::kBeforeCheckWord, kStatsCheck},
    {"stats length short", [](CharacterSpec& s) { s.statsFrame.lengthDelta = -1; },
     "Bad stat block size", Reach::kBeforeCheckWord, kStatsCheck},
    {"stats check word", [](CharacterSpec& s) { s.statsFrame.check = 1; }, "Bad stat block crc"},
    {"inventory identifier", [](CharacterSpec& s) { s.inventoryFrame.id = 2; }, "Invalid block ID"},
    {"inventory version 3", [](CharacterSpec& s) { s.inventoryVersion = 3; }, "Invalid inventory"},
    {"inventory version 5", [](CharacterSpec& s) { s.inventoryVersion = 5; }, "Invalid inventory"},
    {"sack identifier", [](CharacterSpec& s) { s.sacks[0].id = 1; }, "Invalid block ID"},
    {"second sack identifier", [](CharacterSpec& s) { s.sacks[1].id = 0xFFFFFFFF; },
     "Invalid block ID"},
    {"sack check word", [](CharacterSpec& s) { s.sacks[0].check = 0x100; }, "Bad sack crc"},
    {"inventory length long", [](CharacterSpec& s) { s.inventoryFrame.lengthDelta = 1; },
     "Bad inventory block size", Reach::kBeforeCheckWord, kInventoryCheck},
    {"inventory length short", [](CharacterSpec& s) { s.inventoryFrame.lengthDelta = -1; },
     "Bad inventory block size", Reach::kBeforeCheckWord, kInventoryCheck},
    {"empty inventory length",
     [](CharacterSpec& s) {
       s.inventoryPresent = 0;
       s.inventoryFrame.lengthDelta = 1;
     },
     "Bad inventory block size", Reach::kBeforeCheckWord, kInventoryCheck},
    {"inventory check word", [](CharacterSpec& s) { s.inventoryFrame.check = 2; },
     "Bad inventory block crc"},
};

TEST_F(CharacterTest, EveryCheckFailsWithItsMessage) {
  for (const auto& fault : kFaults) {
    CharacterSpec character;
    fault.change(character);
    EXPECT_EQ(LoadError(Write(character)), fault.message) << fault.name;
  }
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
}

// A check fails as soon as its value is read and before anything further. Cutting the faulty file
// shorter and shorter, the load gives the check's message down to the size that just holds the
// checked value, and "Read beyond end of file" below it.
TEST_F(CharacterTest, ChecksFailAsSoonAsTheirValueIsRead) {
  const std::string valid = MakeCharacterFile(CharacterSpec());
  for (const auto& fault : kFaults) {
    CharacterSpec character;
    fault.change(character);
    const std::string faulty = MakeCharacterFile(character);
    // The changed word starts at most 3 bytes before the first changed byte.
    const std::size_t changed = FirstDifference(valid, faulty);
    std::size_t lowest = changed + 1;
    std::size_t highest = changed + 4;
    if (fault.reach == Reach::kWordAfterLength) {
      lowest += 4;
      highest += 4;
    } else if (fault.reach == Reach::kBeforeCheckWord) {
      CharacterSpec spoiled = character;
      fault.breakCheckWord(spoiled);
      lowest = highest = FirstDifference(faulty, MakeCharacterFile(spoiled));
    }
    const auto path = Write(faulty);
    std::size_t smallest = faulty.size() + 1;
    for (auto size = faulty.size(); size >= 4; --size) {
      std::filesystem::resize_file(path, size);
      const std::string error = LoadError(path);
      if (error != fault.message) {
        ASSERT_EQ(error, "Read beyond end of file") << fault.name << " at " << size;
        break;
      }
      smallest = size;
    }
    EXPECT_GE(smallest, lowest) << fault.name;
    EXPECT_LE(smallest, highest) << fault.name;
    if (smallest > 4) {
      std::filesystem::resize_file(path, smallest - 1);
      EXPECT_EQ(LoadError(path), "Read beyond end of file") << fault.name;
    }
  }
}

TEST_F(CharacterTest, HeaderVersionTwoCarriesOneMoreByte) {
  CharacterSpec v1;
  v1.headerVersion = 1;
  CharacterSpec v2;
  v2.headerVersion = 2;
  v2.headerVersion2Byte = 0xFF;  // its value does not matter
  EXPECT_EQ(MakeCharacterFile(v2).size(), MakeCharacterFile(v1).size() + 1);
  const TCharacter c1 = Load(v1);
  const TCharacter c2 = Load(v2);
  EXPECT_EQ(c1.Header(), c2.Header());
  EXPECT_EQ(c1.Information(), c2.Information());
  EXPECT_EQ(c1.Stats(), c2.Stats());
  EXPECT_EQ(c1.Equipment(), c2.Equipment());
}

TEST_F(CharacterTest, InfoVersionsCarryTheirOwnFields) {
  struct Case {
    std::uint32_t version;
    std::uint32_t lootMode, currentTribute;
    std::uint8_t greatestSurvival;
  } cases[] = {{3, 3, 0, 0}, {4, 3, 321, 1}, {5, 0, 321, 1}};
  for (const auto& c : cases) {
    CharacterSpec character;
    character.info.version = c.version;
    const TCharacterInfo info = Load(character).Information();
    EXPECT_EQ(info.LootMode, c.lootMode) << c.version;
    EXPECT_EQ(info.CurrentTribute, c.currentTribute) << c.version;
    EXPECT_EQ(info.GreatestSurvivalDifficulty, c.greatestSurvival) << c.version;
    // Fields every version carries read the same.
    EXPECT_EQ(info.Money, 1234567u);
    EXPECT_EQ(info.CompassState, 2);
    EXPECT_EQ(info.Texture, "creatures/pc/hero02.tex");
    EXPECT_EQ(info.AltConfig, 'Y');
  }
}

TEST_F(CharacterTest, VersionFiveCountedBytesOfAnyLengthAreSkipped) {
  for (std::size_t count : {0, 1, 300}) {
    CharacterSpec character;
    character.info.countedBytes = std::string(count, '\xC7');
    EXPECT_EQ(Load(character).Stats().Level, 62u) << count;
  }
}

TEST_F(CharacterTest, EmptyInventoryLeavesEverySlotEmpty) {
  CharacterSpec character;
  character.inventoryPresent = 0;
  EXPECT_EQ(Load(character).Equipment(), TCharacterEquipment());
  // Any non-zero presence byte means the inventory follows.
  character.inventoryPresent = 0x80;
  EXPECT_EQ(Load(character).Equipment().Weapon1, character.equipped[12]);
}

TEST_F(CharacterTest, EmptyAndNegativeCountsMeanNothingFollows) {
  struct Case {
    const char* name;
    std::function<void(CharacterSpec&)> change;
  } cases[] = {
      {"no sacks", [](CharacterSpec& s) { s.sacks.clear(); }},
      {"empty sack", [](CharacterSpec& s) { s.sacks[0].items.clear(); }},
      {"many sacks", [](CharacterSpec& s) { s.sacks = std::vector<SackSpec>(5, s.sacks[0]); }},
      {"sack count top bit",
       [](CharacterSpec& s) {
         s.sacks.clear();
         s.sackCount = 0x80000000;
       }},
      {"sack count all bits",
       [](CharacterSpec& s) {
         s.sacks.clear();
         s.sackCount = 0xFFFFFFFF;
       }},
      {"item count top bit",
       [](CharacterSpec& s) {
         s.sacks[0].items.clear();
         s.sacks[0].itemCount = 0x80000001;
       }},
      {"sack length is not checked", [](CharacterSpec& s) { s.sacks[0].lengthDelta = 1000; }},
  };
  for (const auto& c : cases) {
    CharacterSpec character;
    c.change(character);
    ASSERT_EQ(LoadError(Write(character)), "(loaded)") << c.name;
    EXPECT_EQ(Load(character).Equipment().Weapon2Alt, character.equipped[15]) << c.name;
  }
}

TEST_F(CharacterTest, BytesAfterTheInventoryAreIgnored) {
  CharacterSpec character;
  const TCharacter plain = Load(character);
  for (const std::string& trailing : {std::string("x"), std::string(100000, '\xFF')}) {
    character.trailing = trailing;
    const TCharacter c = Load(character);
    EXPECT_EQ(c.Header(), plain.Header());
    EXPECT_EQ(c.Equipment(), plain.Equipment());
  }
}

TEST_F(CharacterTest, TruncationAnywhereRunsOutOfFile) {
  const auto path = Write(CharacterSpec());
  const auto size = std::filesystem::file_size(path);
  ASSERT_EQ(LoadError(path), "(loaded)");
  for (auto cut = size; cut-- > 0;) {
    std::filesystem::resize_file(path, cut);
    ASSERT_EQ(LoadError(path), "Read beyond end of file") << cut;
  }
}

TEST_F(CharacterTest, CodesOutsideTheTablesLoad) {
  CharacterSpec character;
  character.sex = 2;
  character.hardcore = 0x7F;
  character.info.isInMainQuest = 0;
  character.info.hasBeenInGame = 0xFF;
  character.info.difficulty = 9;
  character.tag = "tagSkillClassName0910";
  const TCharacter c = Load(character);
  EXPECT_EQ(c.Header().Sex, "");
  EXPECT_EQ(c.Header().Hardcore, 'Y');
  EXPECT_EQ(c.Header().Class1, "Oathkeeper");
  EXPECT_EQ(c.Header().Class2, "");
  EXPECT_EQ(c.Header().DualName, "");
  EXPECT_EQ(c.Information().IsInMainQuest, 'N');
  EXPECT_EQ(c.Information().HasBeenInGame, 'Y');
  EXPECT_EQ(c.Information().Difficulty, 9);  // kept raw
}

TEST_F(CharacterTest, LargeFileReadAcrossManyBufferFills) {
  CharacterSpec character;
  character.sacks = std::vector<SackSpec>(300, character.sacks[0]);
  // A string longer than one buffer fill.
  character.sacks[150].items[0].strings7to8[1] = std::string(200000, 'r');
  character.equipped[11] = std::string(100000, 'e');
  const TCharacter c = Load(character);
  EXPECT_EQ(c.Equipment().Relic, character.equipped[11]);
  EXPECT_EQ(c.Equipment().Weapon2Alt, character.equipped[15]);
}

// ---- Opening the file -------------------------------------------------------------------------

// An open failure is an ordinary load failure: the caller gets the reader's own message and goes
// on (no dialog, the process does not end).
TEST_F(CharacterTest, OpenFailuresReachTheCaller) {
  // No _Nobody folder either.
  EXPECT_EQ(LoadError(dir_ / "_Nobody/player.gdc"),
            testing::PathNotFound("The specified file was not found").Here());
  EXPECT_EQ(LoadError(Write("")), "Read beyond end of file");
  EXPECT_EQ(LoadError(Write("\x01\x02\x03")), "Read beyond end of file");
}

TEST_F(CharacterTest, NoFileStaysOpenAfterALoad) {
  const std::string good = MakeCharacterFile(CharacterSpec());
  CharacterSpec badMagic;
  badMagic.magic = 0;
  const std::string files[] = {"", "\x01\x02\x03", MakeCharacterFile(badMagic),
                               good.substr(0, good.size() / 2)};
  for (const auto& bytes : files) {
    const auto path = Write(bytes);
    LoadError(path);
    EXPECT_FALSE(platform::FileInUse(path)) << bytes.size() << " bytes";
  }
  const auto path = Write(good);
  {
    const TCharacter c(path);
    EXPECT_TRUE(platform::FileInUse(path));  // held while the character lives
  }
  EXPECT_FALSE(platform::FileInUse(path));
}

TEST_F(CharacterTest, LoadingLeavesTheFileUntouched) {
  const std::string bytes = MakeCharacterFile(CharacterSpec());
  const auto path = Write(bytes);
  const auto written = std::filesystem::last_write_time(path);
  { const TCharacter c(path); }
  EXPECT_EQ(testing::ReadFileBytes(path), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// The reader opens with write access although it never writes, so a read-only save is refused.
TEST_F(CharacterTest, ReadOnlyFileIsRefused) {
  const auto path = Write(MakeCharacterFile(CharacterSpec()));
  namespace fs = std::filesystem;
  // Without any write permission the file is read-only for every user, root included (on
  // Windows: the read-only attribute).
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(LoadError(path), "File access denied");
}

}  // namespace
}  // namespace tessaly::character
