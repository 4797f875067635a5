#include "tests/support/save_writer.h"

#include <bit>
#include <stdexcept>

#include "base/text.h"

namespace tessaly::testing {

SaveKeySchedule::SaveKeySchedule(std::uint32_t keyWord) : key_(keyWord ^ 0x55555555u) {
  std::uint32_t x = key_;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    x = ((x >> 1) | (x << 31)) * 39916801u;
    table_[i] = x;
  }
}

SaveFileBuilder::SaveFileBuilder(std::uint32_t keyWord) : key_(keyWord) {
  AppendLe32(keyWord);
}

void SaveFileBuilder::AppendLe32(std::uint32_t word) {
  for (int i = 0; i < 4; ++i) data_ += static_cast<char>((word >> (8 * i)) & 0xFF);
}

SaveFileBuilder& SaveFileBuilder::Raw(std::string_view bytes) {
  data_.append(bytes);
  return *this;
}

SaveFileBuilder& SaveFileBuilder::Dword(std::uint32_t value) {
  const std::uint32_t raw = value ^ key_.Key();
  AppendLe32(raw);
  for (int i = 0; i < 4; ++i) key_.Advance(static_cast<std::uint8_t>(raw >> (8 * i)));
  return *this;
}

SaveFileBuilder& SaveFileBuilder::DwordKeepKey(std::uint32_t value) {
  AppendLe32(value ^ key_.Key());
  return *this;
}

SaveFileBuilder& SaveFileBuilder::Byte(std::uint8_t value) {
  const auto raw = static_cast<std::uint8_t>(value ^ (key_.Key() & 0xFF));
  data_ += static_cast<char>(raw);
  key_.Advance(raw);
  return *this;
}

SaveFileBuilder& SaveFileBuilder::Bytes(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c));
  return *this;
}

SaveFileBuilder& SaveFileBuilder::Word(std::uint16_t value) {
  const auto raw = static_cast<std::uint16_t>(value ^ (key_.Key() & 0xFFFF));
  data_ += static_cast<char>(raw & 0xFF);
  data_ += static_cast<char>(raw >> 8);
  key_.Advance(static_cast<std::uint8_t>(raw & 0xFF));
  key_.Advance(static_cast<std::uint8_t>(raw >> 8));
  return *this;
}

SaveFileBuilder& SaveFileBuilder::Float(float value) {
  return Dword(std::bit_cast<std::uint32_t>(value));
}

SaveFileBuilder& SaveFileBuilder::AnsiString(std::string_view text) {
  const std::u16string units = text::Utf8ToUtf16(text);
  std::string bytes;
  for (char16_t unit : units) {
    if (unit > 0xFF) throw std::invalid_argument("not an 8-bit character in an 8-bit string");
    bytes += static_cast<char>(unit);
  }
  Dword(static_cast<std::uint32_t>(bytes.size()));
  return Bytes(bytes);
}

SaveFileBuilder& SaveFileBuilder::WideString(std::string_view text) {
  const std::u16string units = text::Utf8ToUtf16(text);
  Dword(static_cast<std::uint32_t>(units.size()));
  for (char16_t unit : units) {
    Byte(static_cast<std::uint8_t>(unit & 0xFF));
    Byte(static_cast<std::uint8_t>(unit >> 8));
  }
  return *this;
}

SaveFileBuilder& SaveFileBuilder::BeginBlock(std::uint32_t id) {
  Dword(id);
  // The length does not move the key, so it can be filled in once the block is complete.
  open_.push_back({data_.size(), key_.Key()});
  AppendLe32(0);
  return *this;
}

SaveFileBuilder& SaveFileBuilder::EndBlock(BlockEnd end) {
  if (open_.empty()) throw std::logic_error("EndBlock without BeginBlock");
  const OpenBlock block = open_.back();
  open_.pop_back();
  const std::int64_t length =
      static_cast<std::int64_t>(data_.size() - (block.lengthOffset + 4)) + end.lengthDelta;
  const std::uint32_t raw = static_cast<std::uint32_t>(length) ^ block.keyAtLength;
  for (int i = 0; i < 4; ++i) data_[block.lengthOffset + i] = static_cast<char>(raw >> (8 * i));
  return CheckWord(end.check);
}

namespace {

void WriteItemRecord(SaveFileBuilder& out, const ItemSpec& item) {
  out.AnsiString(item.recordPath);
  for (const auto& s : item.strings2to5) out.AnsiString(s);
  out.Dword(item.dword6);
  for (const auto& s : item.strings7to8) out.AnsiString(s);
  out.Dword(item.dword9);
  out.AnsiString(item.string10);
  for (auto w : item.dwords11to14) out.Dword(w);
}

ItemSpec Item(std::string path, std::uint32_t seed) {
  ItemSpec item;
  item.recordPath = std::move(path);
  item.strings2to5[0] = "records/items/lootaffixes/prefix/a001_physical_01.dbr";
  item.dword6 = seed;
  item.dwords11to14 = {0, seed ^ 0xABCD, 0, 1};
  item.sackWords = {seed % 10, seed % 7};
  item.equippedByte = 1;
  return item;
}

}  // namespace

void WriteSackItem(SaveFileBuilder& out, const ItemSpec& item) {
  WriteItemRecord(out, item);
  for (auto w : item.sackWords) out.Dword(w);
}

void WriteEquippedItem(SaveFileBuilder& out, const ItemSpec& item) {
  WriteItemRecord(out, item);
  out.Byte(item.equippedByte);
}

CharacterSpec::CharacterSpec() {
  SackSpec sack;
  sack.items = {Item("records/items/misc/potions/potion_healtha01.dbr", 17),
                Item("records/items/gearrelic/d001_relic.dbr", 4242)};
  sacks.push_back(std::move(sack));
  SackSpec second;
  second.items = {Item("records/items/materia/compa_ancientarmorplate.dbr", 99)};
  sacks.push_back(std::move(second));
  equipped[0] = "records/items/geararmor/head/a01_head01.dbr";
  equipped[2] = "records/items/geararmor/chest/a01_torso01.dbr";
  equipped[6] = "records/items/gearaccessories/rings/a01_ring01.dbr";
  equipped[12] = "records/items/gearweapons/swords1h/a00_sword001.dbr";
  equipped[15] = "records/items/gearweapons/focus/a01_focus01.dbr";
}

std::string SaveFile(const std::string& name) {
  CharacterSpec character;
  character.name = name;
  return MakeCharacterFile(character);
}

std::string MakeCharacterFile(const CharacterSpec& character) {
  SaveFileBuilder out(character.keyWord);
  out.Dword(character.magic);

  out.Dword(character.headerVersion)
      .WideString(character.name)
      .Byte(character.sex)
      .AnsiString(character.tag)
      .Dword(character.level)
      .Byte(character.hardcore);
  if (character.headerVersion == 2) out.Byte(character.headerVersion2Byte);
  out.CheckWord(character.headerCheck).Dword(character.fileVersion).Bytes(character.sixteenBytes);

  const InfoSpec& info = character.info;
  out.BeginBlock(character.infoFrame.id)
      .Dword(info.version)
      .Byte(info.isInMainQuest)
      .Byte(info.hasBeenInGame)
      .Byte(info.difficulty)
      .Byte(info.greatestDifficulty)
      .Dword(info.money);
  if (info.version == 4 || info.version == 5) {
    out.Byte(info.greatestSurvivalDifficulty).Dword(info.currentTribute);
  }
  out.Byte(info.compassState);
  if (info.version == 3 || info.version == 4) out.Dword(info.lootMode);
  out.Byte(info.skillWindowHelp).Byte(info.altConfig).Byte(info.altConfigEnabled);
  out.AnsiString(info.texture);
  if (info.version == 5) {
    out.Dword(info.countOverride.value_or(static_cast<std::uint32_t>(info.countedBytes.size())))
        .Bytes(info.countedBytes);
  }
  out.EndBlock({character.infoFrame.lengthDelta, character.infoFrame.check});

  const StatsSpec& stats = character.stats;
  out.BeginBlock(character.statsFrame.id)
      .Dword(stats.version)
      .Dword(stats.level)
      .Dword(stats.experience)
      .Dword(stats.modifierPoints)
      .Dword(stats.skillPoints)
      .Dword(stats.devotionPoints)
      .Dword(stats.totalDevotion)
      .Float(stats.physique)
      .Float(stats.cunning)
      .Float(stats.spirit)
      .Float(stats.health)
      .Float(stats.energy)
      .EndBlock({character.statsFrame.lengthDelta, character.statsFrame.check});

  out.BeginBlock(character.inventoryFrame.id)
      .Dword(character.inventoryVersion)
      .Byte(character.inventoryPresent);
  if (character.inventoryPresent != 0) {
    out.Dword(character.sackCount.value_or(static_cast<std::uint32_t>(character.sacks.size())))
        .Dword(character.inventoryWords[0])
        .Dword(character.inventoryWords[1]);
    for (const SackSpec& sack : character.sacks) {
      out.BeginBlock(sack.id).Byte(sack.byte).Dword(
          sack.itemCount.value_or(static_cast<std::uint32_t>(sack.items.size())));
      for (const ItemSpec& item : sack.items) WriteSackItem(out, item);
      out.EndBlock({sack.lengthDelta, sack.check});
    }
    for (std::size_t slot = 0; slot < kEquippedSlots; ++slot) {
      if (slot == 0 || slot == 12 || slot == 14) {
        out.Byte(static_cast<std::uint8_t>(character.separatorBytes[slot == 0    ? 0
                                                                    : slot == 12 ? 1
                                                                                 : 2]));
      }
      ItemSpec item;
      if (!character.equipped[slot].empty()) item = Item(character.equipped[slot], 1000 + slot);
      WriteEquippedItem(out, item);
    }
  }
  out.EndBlock({character.inventoryFrame.lengthDelta, character.inventoryFrame.check});

  out.Raw(character.trailing);
  return out.Data();
}

}  // namespace tessaly::testing
