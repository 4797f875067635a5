#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The records a character save file is loaded into, and the fixed tables that turn the file's
// small codes into the game's words.
namespace tessaly::character {

// Flags read from the file are kept as 'Y' or 'N'.
struct TCharacterHeader {
  std::string Name;
  std::string Class1;    // empty for a character without a class
  std::string Class2;    // empty unless dual-class
  std::string DualName;  // dual-class title, the single class name, or "CLASSLESS"
  std::string Tag;       // class tag as stored
  std::uint32_t Level = 0;
  std::string Sex;
  char Hardcore = 'N';

  bool operator==(const TCharacterHeader&) const = default;
};

struct TCharacterInfo {
  std::string Texture;
  std::uint32_t Money = 0;
  std::uint32_t LootMode = 0;        // 0 when the block's version does not carry it
  std::uint32_t CurrentTribute = 0;  // 0 when the block's version does not carry it
  char IsInMainQuest = 'N';
  char HasBeenInGame = 'N';
  std::uint8_t Difficulty = 0;  // see DifficultyNames
  std::uint8_t GreatestDifficulty = 0;
  std::uint8_t GreatestSurvivalDifficulty = 0;  // 0 when the block's version does not carry it
  std::uint8_t CompassState = 0;
  char SkillWindowHelp = 'N';
  char AltConfig = 'N';
  char AltConfigEnabled = 'N';

  bool operator==(const TCharacterInfo&) const = default;
};

struct TCharacterStats {
  std::uint32_t Level = 0;
  std::uint32_t Experience = 0;
  std::uint32_t ModifierPoints = 0;
  std::uint32_t SkillPoints = 0;
  std::uint32_t DevotionPoints = 0;
  std::uint32_t TotalDevotion = 0;
  float Physique = 0;
  float Cunning = 0;
  float Spirit = 0;
  float Health = 0;
  float Energy = 0;

  bool operator==(const TCharacterStats&) const = default;
};

// Item record paths of the equipped slots; empty for an empty slot.
struct TCharacterEquipment {
  std::string Head;
  std::string Amulet;
  std::string Chest;
  std::string Legs;
  std::string Feet;
  std::string Hands;
  std::string Ring1;
  std::string Ring2;
  std::string Belt;
  std::string Shoulder;
  std::string Medal;
  std::string Relic;
  std::string Weapon1;
  std::string Weapon2;
  std::string Weapon1Alt;
  std::string Weapon2Alt;

  bool operator==(const TCharacterEquipment&) const = default;
};

// Indexed by the header's sex byte.
inline constexpr std::array<std::string_view, 2> SexNames = {"Female", "Male"};

// Indexed by a difficulty code.
inline constexpr std::array<std::string_view, 3> DifficultyNames = {"Normal", "Elite", "Ultimate"};

// Indexed by a Boolean byte of the file.
inline constexpr std::array<char, 2> BoolChars = {'N', 'Y'};

// The nine base classes. The game numbers them from 1: class n is ClassNames[n - 1].
inline constexpr std::array<std::string_view, 9> ClassNames = {
    "Soldier", "Demolitionist", "Occulist",    "Nightblade", "Arcanist",
    "Shaman",  "Inquisitor",    "Necromancer", "Oathkeeper"};

// Dual-class titles by first class (rows 1..8) and second class (columns 1..9), numbered as in
// ClassNames: the title of classes a and b is DualClassNames[a - 1][b - 1]. Only cells whose
// second class is greater than the first hold a title.
inline constexpr std::array<std::array<std::string_view, 9>, 8> DualClassNames = {{
    {"", "Commando", "Witchblade", "Blademaster", "Battlemage", "Warder", "Tactician",
     "Death Knight", "Warlord"},
    {"", "", "Pyromancer", "Saboteur", "Sorcerer", "Elementalist", "Purifier", "Defiler",
     "Shieldbreaker"},
    {"", "", "", "Witch Hunter", "Warlock", "Conjurer", "Deceiver", "Cabalist", "Sentinel"},
    {"", "", "", "", "Spellbreaker", "Trickster", "Infiltrator", "Reaper", "Dervish"},
    {"", "", "", "", "", "Druid", "Mage Hunter", "Spellbinder", "Templar"},
    {"", "", "", "", "", "", "Vindicator", "Ritualist", "Archon"},
    {"", "", "", "", "", "", "", "Apostate", "Paladin"},
    {"", "", "", "", "", "", "", "", "Oppressor"},
}};

// Lookups that never leave their table: a code outside it gives an empty name.
std::string_view SexName(std::uint32_t code);
std::string_view DifficultyName(std::uint32_t code);
std::string_view ClassName(std::uint32_t number);                           // 1..9
std::string_view DualClassName(std::uint32_t first, std::uint32_t second);  // 1..8, 1..9
// Any non-zero byte counts as true.
char BoolChar(std::uint8_t value);

// Sets Class1, Class2 and DualName from the digits after the tag's 17th character: none gives
// "CLASSLESS", two digits one class, four digits two classes and their dual title; any other
// length leaves the three fields alone. Digits that are not decimal throw Error.
void DecodeClassTag(TCharacterHeader& AHeader);

}  // namespace tessaly::character
