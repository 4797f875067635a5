#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds character save files for tests and benchmarks. It scrambles with its own implementation
// of the format's key schedule (not the reader's), so reader and writer cannot quietly agree on a
// wrong scheme; its tests pin it to the format's published worked example.
namespace tessaly::testing {

// The rolling key: set up from the file's first four bytes (as a little-endian word), rolled
// forward by every raw byte that a key-updating read consumes.
class SaveKeySchedule {
 public:
  explicit SaveKeySchedule(std::uint32_t keyWord);
  std::uint32_t Key() const { return key_; }
  std::uint32_t TableEntry(std::uint8_t index) const { return table_[index]; }
  void Advance(std::uint8_t rawByte) { key_ ^= table_[rawByte]; }

 private:
  std::uint32_t key_;
  std::array<std::uint32_t, 256> table_;
};

// How a block is closed: a length off by `lengthDelta` from the true one, and the value the
// check word reads as (0 is a correct check word).
struct BlockEnd {
  std::int64_t lengthDelta = 0;
  std::uint32_t check = 0;
};

// Writes a save file value by value, each scrambled so that the reader's matching read returns
// it. Example (a block with identifier 2 holding one dword, then trailing junk):
//
//   SaveFileBuilder b(0x12345678);
//   b.Dword(0x58434447).BeginBlock(2).Dword(8).EndBlock().Raw("junk");
//   temp.WriteFile("player.gdc", b.Data());
class SaveFileBuilder {
 public:
  // Starts the file with the four plain key bytes of `keyWord`.
  explicit SaveFileBuilder(std::uint32_t keyWord = 0x1F2E3D4C);

  // Bytes appended as they are; the writer's key does not move.
  SaveFileBuilder& Raw(std::string_view bytes);
  // Read back with ReadInt(true).
  SaveFileBuilder& Dword(std::uint32_t value);
  // Read back with ReadInt(false): the key does not move.
  SaveFileBuilder& DwordKeepKey(std::uint32_t value);
  // A check word that reads as `value`; 0 is a correct one.
  SaveFileBuilder& CheckWord(std::uint32_t value = 0) { return DwordKeepKey(value); }
  SaveFileBuilder& Byte(std::uint8_t value);
  // Each byte of `bytes` in turn, as ReadByte reads them.
  SaveFileBuilder& Bytes(std::string_view bytes);
  SaveFileBuilder& Word(std::uint16_t value);
  SaveFileBuilder& Float(float value);
  // 8-bit string: dword length, one byte per character. Every character of the UTF-8 `text`
  // must be U+0000..U+00FF (throws std::invalid_argument otherwise).
  SaveFileBuilder& AnsiString(std::string_view text);
  // UTF-16 string: dword length in code units, then low and high byte of each unit.
  SaveFileBuilder& WideString(std::string_view text);

  // Opens a block: its identifier (dword) and a length (key kept) filled in by EndBlock. Blocks
  // nest (sacks inside the inventory block).
  SaveFileBuilder& BeginBlock(std::uint32_t id);
  // Closes the innermost block: patches its length to cover everything written since the length
  // field, then writes its check word.
  SaveFileBuilder& EndBlock(BlockEnd end = {});

  const std::string& Data() const { return data_; }
  std::size_t Size() const { return data_.size(); }
  std::uint32_t Key() const { return key_.Key(); }

 private:
  struct OpenBlock {
    std::size_t lengthOffset;
    std::uint32_t keyAtLength;
  };
  void AppendLe32(std::uint32_t word);

  SaveKeySchedule key_;
  std::string data_;
  std::vector<OpenBlock> open_;
};

// The fields of an item record in file order. Sack items are followed by `sackWords`; equipped
// entries by `equippedByte`.
struct ItemSpec {
  std::string recordPath;
  std::array<std::string, 4> strings2to5;
  std::uint32_t dword6 = 0;
  std::array<std::string, 2> strings7to8;
  std::uint32_t dword9 = 0;
  std::string string10;
  std::array<std::uint32_t, 4> dwords11to14{};
  std::array<std::uint32_t, 2> sackWords{};
  std::uint8_t equippedByte = 0;
};

struct SackSpec {
  std::uint32_t id = 0;
  std::int64_t lengthDelta = 0;  // the reader ignores a sack's length
  std::uint8_t byte = 0;
  std::optional<std::uint32_t> itemCount;  // written instead of items.size()
  std::vector<ItemSpec> items;
  std::uint32_t check = 0;
};

struct BlockFrame {
  std::uint32_t id;
  std::int64_t lengthDelta = 0;
  std::uint32_t check = 0;
};

// Flag and code fields are raw bytes so that out-of-range values can be written.
struct InfoSpec {
  std::uint32_t version = 5;
  std::uint8_t isInMainQuest = 1;
  std::uint8_t hasBeenInGame = 1;
  std::uint8_t difficulty = 1;
  std::uint8_t greatestDifficulty = 2;
  std::uint32_t money = 1234567;
  std::uint8_t greatestSurvivalDifficulty = 1;  // versions 4 and 5
  std::uint32_t currentTribute = 321;           // versions 4 and 5
  std::uint8_t compassState = 2;
  std::uint32_t lootMode = 3;  // versions 3 and 4
  std::uint8_t skillWindowHelp = 0;
  std::uint8_t altConfig = 1;
  std::uint8_t altConfigEnabled = 0;
  std::string texture = "creatures/pc/hero02.tex";
  std::string countedBytes = "\x01\x02\x03";   // version 5: a counted run of bytes
  std::optional<std::uint32_t> countOverride;  // written instead of countedBytes.size()
};

struct StatsSpec {
  std::uint32_t version = 8;
  std::uint32_t level = 62;
  std::uint32_t experience = 9876543;
  std::uint32_t modifierPoints = 4;
  std::uint32_t skillPoints = 7;
  std::uint32_t devotionPoints = 2;
  std::uint32_t totalDevotion = 55;
  float physique = 450.5f;
  float cunning = 322.0f;
  float spirit = 198.25f;
  float health = 4012.0f;
  float energy = 1500.75f;
};

// Equipped slots in file order: 12 armour and jewellery slots, then the two weapon sets.
inline constexpr std::size_t kEquippedSlots = 16;

// A whole save file. The defaults build a valid dual-class character with two sacks (two items and
// one) and a few equipped slots; change any field to build a variant or a fault.
struct CharacterSpec {
  std::uint32_t keyWord = 0x1F2E3D4C;
  std::uint32_t magic = 0x58434447;

  std::uint32_t headerVersion = 2;
  std::string name = "Vessa";
  std::uint8_t sex = 0;
  std::string tag = "tagSkillClassName0104";
  std::uint32_t level = 62;
  std::uint8_t hardcore = 1;
  std::uint8_t headerVersion2Byte = 0;
  std::uint32_t headerCheck = 0;
  std::uint32_t fileVersion = 8;
  std::string sixteenBytes = std::string(16, '\x07');

  BlockFrame infoFrame{1};
  InfoSpec info;

  BlockFrame statsFrame{2};
  StatsSpec stats;

  BlockFrame inventoryFrame{3};
  std::uint32_t inventoryVersion = 4;
  std::uint8_t inventoryPresent = 1;
  std::optional<std::uint32_t> sackCount;  // written instead of sacks.size()
  std::array<std::uint32_t, 2> inventoryWords{};
  std::vector<SackSpec> sacks;
  std::array<std::string, kEquippedSlots> equipped;
  std::string separatorBytes = std::string(3, '\0');  // after the sacks and before each weapon set

  std::string trailing;  // bytes after the inventory block, never read

  CharacterSpec();
};

std::string MakeCharacterFile(const CharacterSpec& character);
// The bytes of the default character's save under another name.
std::string SaveFile(const std::string& name);

// Writes one item record the way an inventory stores it (sack or equipped form).
void WriteSackItem(SaveFileBuilder& out, const ItemSpec& item);
void WriteEquippedItem(SaveFileBuilder& out, const ItemSpec& item);

}  // namespace tessaly::testing
