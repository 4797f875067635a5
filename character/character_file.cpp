#include "character/character_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/errors.h"
#include "base/little_endian.h"
#include "base/text.h"

namespace tessaly::character {
namespace {

// Constants of the game's scrambling scheme; any other value makes every genuine save unreadable.
constexpr std::uint32_t kKeyMask = 0x55555555;
constexpr std::uint32_t kTableMultiplier = 39916801;

// The longest single value read in one piece (a dword).
constexpr std::size_t kLongestValue = 4;

// The most bytes any one string of a save may take. The longest a real save holds are record
// paths (game file paths, well under 260 characters) and the character's name; 1 MiB is
// thousands of times that, yet keeps a damaged length in a huge (even sparse) file from costing
// gigabytes of memory or a read through the whole file.
constexpr std::uint64_t kLongestString = 1 << 20;

[[noreturn]] void Fail(const char* message) {
  throw Error(message);
}
[[noreturn]] void BeyondEnd() {
  Fail("Read beyond end of file");
}

// The XOR of the table's entries for the bytes [bytes, end): what reading them does to the key.
// Eight bytes a step, the rest through a jump into the run of single steps: two instructions a
// byte in the steps themselves.
std::uint32_t KeyStep(const std::uint32_t* table, const std::uint8_t* bytes,
                      const std::uint8_t* end) {
  std::uint32_t step = 0;
  const std::uint8_t* const whole = bytes + ((end - bytes) & ~std::ptrdiff_t{7});
  for (; bytes != whole; bytes += 8) {
    step ^= table[bytes[0]];
    step ^= table[bytes[1]];
    step ^= table[bytes[2]];
    step ^= table[bytes[3]];
    step ^= table[bytes[4]];
    step ^= table[bytes[5]];
    step ^= table[bytes[6]];
    step ^= table[bytes[7]];
  }
  switch (end - bytes) {
    case 7:
      step ^= table[bytes[6]];
      [[fallthrough]];
    case 6:
      step ^= table[bytes[5]];
      [[fallthrough]];
    case 5:
      step ^= table[bytes[4]];
      [[fallthrough]];
    case 4:
      step ^= table[bytes[3]];
      [[fallthrough]];
    case 3:
      step ^= table[bytes[2]];
      [[fallthrough]];
    case 2:
      step ^= table[bytes[1]];
      [[fallthrough]];
    case 1:
      step ^= table[bytes[0]];
      [[fallthrough]];
    default:
      break;
  }
  return step;
}

}  // namespace

TCharacterFile::TCharacterFile(const std::filesystem::path& AFileName, std::size_t readSize)
    : FCharFile(AFileName, platform::InputFile::Access::kReadRequireWrite),
      // No more than the longest string at a time, so that a string found whole in the buffer
      // needs no further check of its length.
      read_size_(std::clamp<std::size_t>(readSize, 1, kLongestString)),
      FBuffer(new std::uint8_t[std::max(read_size_, kLongestValue)]),
      capacity_(std::max(read_size_, kLongestValue)),
      file_size_(FCharFile.SizeAtOpen()) {
  InitKey();
}

TCharacterFile::~TCharacterFile() = default;
TCharacterFile::TCharacterFile(TCharacterFile&&) noexcept = default;
TCharacterFile& TCharacterFile::operator=(TCharacterFile&&) noexcept = default;

void TCharacterFile::InitKey() {
  // The key word itself is stored plain and moves no key.
  FKey = little_endian::Read32(Take(4)) ^ kKeyMask;
  std::uint32_t x = FKey;
  for (auto& entry : FTable) {
    x = std::rotr(x, 1) * kTableMultiplier;
    entry = x;
  }
}

void TCharacterFile::Need(std::size_t count) {
  // Keep the few unread bytes, move them to the front and read on behind them.
  const std::size_t unread = end_ - next_;
  std::memmove(FBuffer.get(), FBuffer.get() + next_, unread);
  buffer_offset_ += next_;
  next_ = 0;
  end_ = unread;
  while (end_ < count) {
    const std::size_t got =
        FCharFile.Read(FBuffer.get() + end_, std::min(read_size_, capacity_ - end_));
    if (got == 0) BeyondEnd();
    end_ += got;
  }
}

void TCharacterFile::NeedSome() {
  if (next_ < end_) return;
  buffer_offset_ += end_;
  next_ = end_ = 0;
  end_ = FCharFile.Read(FBuffer.get(), read_size_);
  if (end_ == 0) BeyondEnd();
}

std::uint16_t TCharacterFile::ReadWord() {
  const std::uint8_t* raw = Take(2);
  const auto value = static_cast<std::uint16_t>((raw[0] | raw[1] << 8) ^ FKey);
  UpdateKey(raw, 2);
  return value;
}

float TCharacterFile::ReadFloat() {
  return std::bit_cast<float>(ReadInt(true));
}

void TCharacterFile::CheckLength(std::uint32_t length, std::uint64_t needed) {
  auto left = [&] { return file_size_ > Position() ? file_size_ - Position() : 0; };
  if (needed > left()) {
    file_size_ = FCharFile.Size();
    if (needed > left()) BeyondEnd();
  }
  if (needed > kLongestString) throw Error("Invalid string length " + std::to_string(length));
}

inline std::uint32_t TCharacterFile::ReadLength(std::uint64_t bytesPerUnit) {
  const std::uint32_t length = ReadInt(true);
  const std::uint64_t needed = length * bytesPerUnit;
  // Strings come by the thousand: the usual case costs three comparisons and no call.
  const std::uint64_t position = Position();
  if (needed > kLongestString || position > file_size_ || needed > file_size_ - position) {
    CheckLength(length, needed);
  }
  return length;
}

std::string TCharacterFile::ReadAnsiString() {
  std::uint32_t left = ReadLength(1);
  std::string bytes;
  bytes.reserve(left);
  while (left > 0) {
    NeedSome();
    const std::size_t count = std::min<std::size_t>(left, end_ - next_);
    const std::uint8_t* raw = FBuffer.get() + next_;
    const std::size_t start = bytes.size();
    bytes.resize(start + count);
    std::uint32_t key = FKey;
    for (std::size_t i = 0; i < count; ++i) {
      bytes[start + i] = static_cast<char>(raw[i] ^ key);
      key ^= FTable[raw[i]];
    }
    FKey = key;
    next_ += count;
    left -= static_cast<std::uint32_t>(count);
  }
  return text::IsAscii(bytes) ? bytes : text::BytesToUtf8(bytes);
}

std::string TCharacterFile::ReadWideString() {
  const std::uint32_t length = ReadLength(2);
  std::u16string units;
  units.reserve(length);
  for (std::uint32_t i = 0; i < length; ++i) {
    const std::uint8_t low = ReadByte();
    const std::uint8_t high = ReadByte();
    units += static_cast<char16_t>(low | high << 8);
  }
  return text::Utf16ToUtf8(units);
}

inline void TCharacterFile::SkipAnsiString() {
  // Items hold thousands of strings, most of them short or empty: one comparison settles a string
  // that lies whole in the buffer, which is never longer than the longest string allowed.
  const std::uint32_t length = ReadInt(true);
  if (length > end_ - next_) return SkipBeyondBuffer(length);
  if (length == 0) return;
  UpdateKey(FBuffer.get() + next_, length);
  next_ += length;
}

inline void TCharacterFile::SkipInts(std::size_t count) {
  if (end_ - next_ < count * 4) {
    for (std::size_t i = 0; i < count; ++i) ReadInt(true);
    return;
  }
  UpdateKey(FBuffer.get() + next_, count * 4);
  next_ += count * 4;
}

void TCharacterFile::SkipBeyondBuffer(std::uint32_t left) {
  CheckLength(left, left);
  while (left > 0) {
    NeedSome();
    const std::size_t count = std::min<std::size_t>(left, end_ - next_);
    UpdateKey(FBuffer.get() + next_, count);
    next_ += count;
    left -= static_cast<std::uint32_t>(count);
  }
}

void TCharacterFile::ReadHeader(TCharacterHeader& AHeader) {
  AHeader = TCharacterHeader();
  const std::uint32_t version = ReadInt(true);
  if (version != 1 && version != 2) {
    throw Error("Invalid header version " + std::to_string(version));
  }
  AHeader.Name = ReadWideString();
  AHeader.Sex = SexName(ReadByte());
  AHeader.Tag = ReadAnsiString();
  AHeader.Level = ReadInt(true);
  AHeader.Hardcore = BoolChar(ReadByte());
  if (version == 2) ReadByte();
  DecodeClassTag(AHeader);
}

std::uint32_t TCharacterFile::ReadBlockStart(std::uint32_t id) {
  if (ReadInt(true) != id) Fail("Invalid block ID");
  return ReadInt(false);
}

void TCharacterFile::CheckBlockEnd(std::uint64_t start, std::uint32_t length,
                                   const char* sizeMessage, const char* crcMessage) {
  // The length counts the bytes from just after the length field up to the check word; compared
  // as 32-bit values.
  if (static_cast<std::uint32_t>(Position()) != static_cast<std::uint32_t>(start + length)) {
    Fail(sizeMessage);
  }
  if (ReadInt(false) != 0) Fail(crcMessage);
}

void TCharacterFile::ReadInformation(TCharacterInfo& AInfo) {
  AInfo = TCharacterInfo();
  const std::uint32_t length = ReadBlockStart(1);
  const std::uint64_t start = Position();
  const std::uint32_t version = ReadInt(true);
  if (version < 3 || version > 5) Fail("Invalid info version");
  AInfo.IsInMainQuest = BoolChar(ReadByte());
  AInfo.HasBeenInGame = BoolChar(ReadByte());
  AInfo.Difficulty = ReadByte();
  AInfo.GreatestDifficulty = ReadByte();
  AInfo.Money = ReadInt(true);
  if (version >= 4) {
    AInfo.GreatestSurvivalDifficulty = ReadByte();
    AInfo.CurrentTribute = ReadInt(true);
  }
  AInfo.CompassState = ReadByte();
  if (version <= 4) AInfo.LootMode = ReadInt(true);
  AInfo.SkillWindowHelp = BoolChar(ReadByte());
  AInfo.AltConfig = BoolChar(ReadByte());
  AInfo.AltConfigEnabled = BoolChar(ReadByte());
  AInfo.Texture = ReadAnsiString();
  if (version == 5) {
    // A counted run of bytes, not kept: the same reads as an 8-bit string.
    SkipAnsiString();
  }
  CheckBlockEnd(start, length, "Bad info block size", "Bad info block crc");
}

void TCharacterFile::ReadStats(TCharacterStats& AStats) {
  AStats = TCharacterStats();
  const std::uint32_t length = ReadBlockStart(2);
  const std::uint64_t start = Position();
  if (ReadInt(true) != 8) Fail("Invalid stats version");
  AStats.Level = ReadInt(true);
  AStats.Experience = ReadInt(true);
  AStats.ModifierPoints = ReadInt(true);
  AStats.SkillPoints = ReadInt(true);
  AStats.DevotionPoints = ReadInt(true);
  AStats.TotalDevotion = ReadInt(true);
  AStats.Physique = ReadFloat();
  AStats.Cunning = ReadFloat();
  AStats.Spirit = ReadFloat();
  AStats.Health = ReadFloat();
  AStats.Energy = ReadFloat();
  CheckBlockEnd(start, length, "Bad stat block size", "Bad stat block crc");
}

void TCharacterFile::ReadItem(std::string* recordPath) {
  if (recordPath != nullptr) {
    *recordPath = ReadAnsiString();
  } else {
    SkipAnsiString();
  }
  for (int i = 0; i < 4; ++i) SkipAnsiString();
  ReadInt(true);
  SkipAnsiString();
  SkipAnsiString();
  ReadInt(true);
  SkipAnsiString();
  SkipInts(4);
}

bool TCharacterFile::SkipBufferedSackItem() {
  // The key and the read position stay in registers; the member fields are written once, at the
  // end, so an item that runs past the buffer leaves the reader as it was.
  const std::uint32_t* const table = FTable.data();
  const std::uint8_t* p = FBuffer.get() + next_;
  const std::uint8_t* const end = FBuffer.get() + end_;
  std::uint32_t key = FKey;
  // Sixteen dwords (the strings' lengths among them) whatever the strings hold: one look at the
  // buffer covers them, and the strings' bytes are weighed against what is left over.
  constexpr std::ptrdiff_t kDwordBytes = 16 * 4;
  if (end - p < kDwordBytes) return false;
  std::ptrdiff_t spare = end - p - kDwordBytes;
  auto dword = [&] {
    key ^= table[p[0]] ^ table[p[1]] ^ table[p[2]] ^ table[p[3]];
    p += 4;
  };
  // A string whole in the buffer is no longer than the longest allowed (see the constructor).
  auto string = [&] {
    const std::uint32_t length = little_endian::Read32(p) ^ key;
    dword();
    if (length == 0) return true;
    if (length > static_cast<std::size_t>(spare)) return false;
    spare -= length;
    key ^= KeyStep(table, p, p + length);
    p += length;
    return true;
  };
  // The record path and four more strings, a dword, two strings, a dword, a string, four dwords,
  // and the two dwords of the item's place in the sack.
  if (!string() || !string() || !string() || !string() || !string()) return false;
  dword();
  if (!string() || !string()) return false;
  dword();
  if (!string()) return false;
  for (int i = 0; i < 6; ++i) dword();
  FKey = key;
  next_ = static_cast<std::size_t>(p - FBuffer.get());
  return true;
}

void TCharacterFile::ReadSack() {
  if (ReadInt(true) != 0) Fail("Invalid block ID");
  ReadInt(false);  // the sack's length is not checked
  ReadByte();
  // A count with its top bit set is negative: no items.
  const auto items = static_cast<std::int32_t>(ReadInt(true));
  for (std::int32_t i = 0; i < items; ++i) {
    if (SkipBufferedSackItem()) continue;
    ReadItem(nullptr);
    SkipInts(2);
  }
  if (ReadInt(false) != 0) Fail("Bad sack crc");
}

std::string TCharacterFile::ReadEquipped() {
  std::string recordPath;
  ReadItem(&recordPath);
  ReadByte();
  return recordPath;
}

void TCharacterFile::ReadEquipment(TCharacterEquipment& AEquipment) {
  AEquipment = TCharacterEquipment();
  const std::uint32_t length = ReadBlockStart(3);
  const std::uint64_t start = Position();
  if (ReadInt(true) != 4) Fail("Invalid inventory");
  if (ReadByte() != 0) {
    const auto sacks = static_cast<std::int32_t>(ReadInt(true));
    ReadInt(true);
    ReadInt(true);
    for (std::int32_t i = 0; i < sacks; ++i) ReadSack();
    ReadByte();
    // The armour and jewellery slots in the order the file stores them.
    for (std::string TCharacterEquipment::*slot :
         {&TCharacterEquipment::Head, &TCharacterEquipment::Amulet, &TCharacterEquipment::Chest,
          &TCharacterEquipment::Legs, &TCharacterEquipment::Feet, &TCharacterEquipment::Hands,
          &TCharacterEquipment::Ring1, &TCharacterEquipment::Ring2, &TCharacterEquipment::Belt,
          &TCharacterEquipment::Shoulder, &TCharacterEquipment::Medal,
          &TCharacterEquipment::Relic}) {
      AEquipment.*slot = ReadEquipped();
    }
    ReadByte();
    AEquipment.Weapon1 = ReadEquipped();
    AEquipment.Weapon2 = ReadEquipped();
    ReadByte();
    AEquipment.Weapon1Alt = ReadEquipped();
    AEquipment.Weapon2Alt = ReadEquipped();
  }
  CheckBlockEnd(start, length, "Bad inventory block size", "Bad inventory block crc");
}

}  // namespace tessaly::character
