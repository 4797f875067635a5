#include "character/character_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <functional>

#include "base/errors.h"
#include "base/text.h"
#include "tests/support/error_of.h"
#include "tests/support/save_writer.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::character {
namespace {

using tessaly::testing::ErrorOf;

using testing::SaveFileBuilder;
using testing::SaveKeySchedule;
using testing::TempDir;

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The format's worked example: key bytes 00 00 00 00, then the magic and the value 2.
const std::string kWorkedExample =
    Bytes({0x00, 0x00, 0x00, 0x00, 0x12, 0x11, 0x16, 0x0D, 0x63, 0x56, 0xB3, 0x74});

TEST(KeyScheduleTest, WriterReproducesTheWorkedExample) {
  const SaveKeySchedule schedule(0);
  EXPECT_EQ(schedule.Key(), 0x55555555u);
  EXPECT_EQ(schedule.TableEntry(0), 0xA9149CAAu);
  EXPECT_EQ(schedule.TableEntry(1), 0x052C4755u);
  EXPECT_EQ(schedule.TableEntry(2), 0xAAED15AAu);
  EXPECT_EQ(schedule.TableEntry(3), 0x538F03D5u);
  EXPECT_EQ(schedule.TableEntry(255), 0xED2A77FDu);

  SaveFileBuilder b(0);
  b.Dword(0x58434447);
  EXPECT_EQ(b.Key(), 0x74B35661u);
  b.Dword(2);
  EXPECT_EQ(b.Data(), kWorkedExample);
}

TEST(KeyScheduleTest, ReaderReproducesTheWorkedExample) {
  TempDir dir;
  TCharacterFile f(dir.WriteFile("player.gdc", kWorkedExample));
  EXPECT_EQ(f.Position(), 4u);
  EXPECT_EQ(f.Key(), 0x55555555u);
  EXPECT_EQ(f.Table()[0], 0xA9149CAAu);
  EXPECT_EQ(f.Table()[1], 0x052C4755u);
  EXPECT_EQ(f.Table()[2], 0xAAED15AAu);
  EXPECT_EQ(f.Table()[3], 0x538F03D5u);
  EXPECT_EQ(f.Table()[255], 0xED2A77FDu);
  EXPECT_EQ(f.ReadInt(true), 0x58434447u);
  EXPECT_EQ(f.Key(), 0x74B35661u);
  EXPECT_EQ(f.ReadInt(true), 2u);
  EXPECT_EQ(f.Position(), 12u);
}

TEST(KeyScheduleTest, KeyWordOfFivesReadsEverythingAsStored) {
  TempDir dir;
  TCharacterFile f(
      dir.WriteFile("player.gdc", Bytes({0x55, 0x55, 0x55, 0x55, 0x78, 0x56, 0x34, 0x12, 0xAB, 0x03,
                                         0x00, 0x00, 0x00, 'a', 'b', 'c'})));
  EXPECT_EQ(f.Key(), 0u);
  for (auto entry : f.Table()) ASSERT_EQ(entry, 0u);
  EXPECT_EQ(f.ReadInt(true), 0x12345678u);
  EXPECT_EQ(f.ReadByte(), 0xAB);
  EXPECT_EQ(f.ReadAnsiString(), "abc");
  EXPECT_EQ(f.Key(), 0u);
}

// Lengths count from after the length field up to the check word; the inner block is part of the
// outer one.
TEST(KeyScheduleTest, WriterBlocksNestAndCarryTheirLengths) {
  SaveFileBuilder b(0x31415926);
  b.BeginBlock(3).BeginBlock(0).Dword(1).EndBlock({.lengthDelta = -2, .check = 9}).EndBlock();
  TempDir dir;
  TCharacterFile f(dir.WriteFile("player.gdc", b.Data()));
  EXPECT_EQ(f.ReadInt(true), 3u);
  EXPECT_EQ(f.ReadInt(false), 16u);
  EXPECT_EQ(f.ReadInt(true), 0u);
  EXPECT_EQ(f.ReadInt(false), 4u - 2u);
  EXPECT_EQ(f.ReadInt(true), 1u);
  EXPECT_EQ(f.ReadInt(false), 9u);
  EXPECT_EQ(f.ReadInt(false), 0u);
  EXPECT_EQ(f.Position(), b.Size());
}

TEST(TypedReadsTest, KeyKeptByReadIntFalseServesTheNextRead) {
  SaveFileBuilder b(0xCAFEF00D);
  b.DwordKeepKey(7).Dword(9).DwordKeepKey(0);
  TempDir dir;
  TCharacterFile f(dir.WriteFile("player.gdc", b.Data()));
  const std::uint32_t key = f.Key();
  EXPECT_EQ(f.ReadInt(false), 7u);
  EXPECT_EQ(f.Key(), key);
  EXPECT_EQ(f.ReadInt(true), 9u);
  EXPECT_NE(f.Key(), key);
  const std::uint32_t after = f.Key();
  EXPECT_EQ(f.ReadInt(false), 0u);
  EXPECT_EQ(f.Key(), after);
}

TEST(TypedReadsTest, ValuesAndPositionsHoldWhateverTheReadSize) {
  std::string allBytes;
  for (int i = 0; i < 70000; ++i) allBytes += static_cast<char>(i * 7 % 256);
  const std::string longText = text::BytesToUtf8(allBytes);
  const std::string wide = "Zo\xC3\xAB \xF0\x9D\x84\x9E";  // a surrogate pair at the end

  SaveFileBuilder b(0x0BADF00D);
  std::vector<std::size_t> ends;
  const auto mark = [&] { ends.push_back(b.Size()); };
  b.Dword(0xDEADBEEF), mark();
  b.DwordKeepKey(0x01020304), mark();
  b.Byte(0xE9), mark();
  b.Word(0xBEEF), mark();
  b.Float(-1.5f), mark();
  b.Dword(0x7FC00001), mark();  // a NaN whose payload must survive
  b.AnsiString(""), mark();
  b.AnsiString(longText), mark();
  b.WideString(wide), mark();
  b.WideString(""), mark();
  b.Byte(0), mark();

  TempDir dir;
  const auto path = dir.WriteFile("player.gdc", b.Data());
  for (std::size_t readSize : {1, 2, 3, 4, 5, 7, 64, 4096, 65536}) {
    SCOPED_TRACE(readSize);
    TCharacterFile f(path, readSize);
    auto at = ends.begin();
    EXPECT_EQ(f.ReadInt(true), 0xDEADBEEFu);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadInt(false), 0x01020304u);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadByte(), 0xE9);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadWord(), 0xBEEF);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadFloat(), -1.5f);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f.ReadFloat()), 0x7FC00001u);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadAnsiString(), "");
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadAnsiString(), longText);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadWideString(), wide);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadWideString(), "");
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(f.ReadByte(), 0);
    EXPECT_EQ(f.Position(), *at++);
    EXPECT_EQ(ErrorOf([&] { f.ReadByte(); }), "Read beyond end of file");
  }
}

TEST(TypedReadsTest, AnsiCharactersWidenByteForCharacter) {
  SaveFileBuilder b;
  b.Dword(1).Byte(0xE9);
  TempDir dir;
  TCharacterFile f(dir.WriteFile("player.gdc", b.Data()));
  EXPECT_EQ(f.ReadAnsiString(), "\xC3\xA9");  // U+00E9
  EXPECT_EQ(f.Position(), 9u);
}

TEST(TypedReadsTest, EmptyWideStringConsumesOnlyItsLength) {
  SaveFileBuilder b;
  b.Dword(0).Dword(5);
  TempDir dir;
  TCharacterFile f(dir.WriteFile("player.gdc", b.Data()));
  EXPECT_EQ(f.ReadWideString(), "");
  EXPECT_EQ(f.Position(), 8u);
  EXPECT_EQ(f.ReadInt(true), 5u);
}

TEST(TypedReadsTest, WideUnitIsTwoSeparateByteReadsLowFirst) {
  SaveFileBuilder b;
  b.Dword(1).Byte(0xAC).Byte(0x20);  // U+20AC as two byte reads
  TempDir dir;
  TCharacterFile f(dir.WriteFile("player.gdc", b.Data()));
  EXPECT_EQ(f.ReadWideString(), "\xE2\x82\xAC");
}

TEST(TypedReadsTest, WordUsesOneKeyForBothBytes) {
  TempDir dir;
  SaveFileBuilder asWord(0x600DCAFE);
  asWord.Word(0xBEEF);
  EXPECT_EQ(TCharacterFile(dir.WriteFile("a.gdc", asWord.Data())).ReadWord(), 0xBEEF);
  // The same value written as two byte reads does not read back as one word.
  SaveFileBuilder asBytes(0x600DCAFE);
  asBytes.Byte(0xEF).Byte(0xBE);
  EXPECT_NE(TCharacterFile(dir.WriteFile("b.gdc", asBytes.Data())).ReadWord(), 0xBEEF);
}

TEST(TypedReadsTest, StoredLengthBeyondTheFileRunsOutOfFile) {
  TempDir dir;
  for (std::uint32_t length : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SaveFileBuilder b;
    b.Dword(length).Raw("abc");
    const auto path = dir.WriteFile("player.gdc", b.Data());
    EXPECT_EQ(ErrorOf([&] { TCharacterFile(path).ReadAnsiString(); }), "Read beyond end of file")
        << length;
    EXPECT_EQ(ErrorOf([&] { TCharacterFile(path).ReadWideString(); }), "Read beyond end of file")
        << length;
  }
}

// Strings are capped at 1 MiB of stored bytes: one of exactly that reads whole, one byte (or one
// code unit) more is refused by its length although the file holds it all.
TEST(TypedReadsTest, StringsReadUpTo1MiBAndLongerOnesAreRefused) {
  constexpr std::size_t kMiB = 1 << 20;
  struct Case {
    bool wide;
    std::size_t characters;
    const char* error;  // none: read whole
  } const cases[] = {
      {false, kMiB, nullptr},
      {false, kMiB + 1, "Invalid string length 1048577"},
      {true, kMiB / 2, nullptr},
      {true, kMiB / 2 + 1, "Invalid string length 524289"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string text(c.characters, 'x');
    SaveFileBuilder b;
    if (c.wide)
      b.WideString(text);
    else
      b.AnsiString(text);
    b.Dword(7);
    const auto path = dir.WriteFile("player.gdc", b.Data());
    TCharacterFile f(path);
    const auto read = [&] { return c.wide ? f.ReadWideString() : f.ReadAnsiString(); };
    if (c.error == nullptr) {
      EXPECT_EQ(read(), text) << c.characters;
      EXPECT_EQ(f.ReadInt(true), 7u) << c.characters;
    } else {
      EXPECT_EQ(ErrorOf(read), c.error) << c.characters;
    }
  }
}

// Sack items are walked in one pass when the buffer holds all of an item and field by field when
// it does not; wherever the buffer's edges fall, the equipment after the sacks, the key and the
// position at the end come out the same.
TEST(InventoryReadsTest, SackItemsReadTheSameWhateverTheReadSize) {
  testing::CharacterSpec character;
  character.sacks.assign(3, testing::SackSpec{});
  for (std::uint32_t n = 0; n < 90; ++n) {
    testing::ItemSpec item;
    item.recordPath = "records/items/gear/a" + std::to_string(n) + ".dbr";
    item.strings2to5[n % 4] = std::string(n % 13, 'p');
    item.strings7to8[n % 2] = n % 9 == 0 ? std::string(300, 'm') : "";
    item.string10 = n % 5 == 0 ? "records/items/gearrelic/b.dbr" : "";
    item.dword6 = n * 0x9E3779B9u;
    item.dword9 = ~n;
    item.dwords11to14 = {n, n << 8, n << 16, n << 24};
    item.sackWords = {n % 10, n / 10};
    character.sacks[n % 3].items.push_back(item);
  }
  character.equipped[0] = "records/items/gearhead/d001_head.dbr";
  character.equipped[15] = "records/items/gearweapons/swords1h/a00_sword001.dbr";
  TempDir dir;
  const std::string bytes = testing::MakeCharacterFile(character);
  const auto path = dir.WriteFile("player.gdc", bytes);

  std::uint32_t wholeKey = 0;
  for (std::size_t readSize : {65536, 1, 3, 4, 63, 64, 65, 101, 257, 4096}) {
    SCOPED_TRACE(readSize);
    TCharacterFile f(path, readSize);
    TCharacterHeader header;
    TCharacterInfo info;
    TCharacterStats stats;
    TCharacterEquipment equipment;
    f.ReadInt(true);
    f.ReadHeader(header);
    f.ReadInt(false);
    f.ReadInt(true);
    for (int i = 0; i < 16; ++i) f.ReadByte();
    f.ReadInformation(info);
    f.ReadStats(stats);
    f.ReadEquipment(equipment);
    EXPECT_EQ(equipment.Head, character.equipped[0]);
    EXPECT_EQ(equipment.Weapon2Alt, character.equipped[15]);
    EXPECT_EQ(f.Position(), bytes.size());
    if (readSize == 65536) wholeKey = f.Key();
    EXPECT_EQ(f.Key(), wholeKey);
  }
}

TEST(OpenTest, FilesShorterThanTheKeyFailAndTheKeyAloneOpens) {
  TempDir dir;
  for (std::size_t size = 0; size < 4; ++size) {
    const auto path = dir.WriteFile("player.gdc", std::string(size, '\x11'));
    EXPECT_EQ(ErrorOf([&] { TCharacterFile f(path); }), "Read beyond end of file") << size;
  }
  TCharacterFile f(dir.WriteFile("player.gdc", "\x11\x11\x11\x11"));
  EXPECT_EQ(f.Position(), 4u);
  EXPECT_EQ(ErrorOf([&] { f.ReadByte(); }), "Read beyond end of file");
}

TEST(OpenTest, OpenFailuresCarryTheOsMessage) {
  TempDir dir;
  EXPECT_EQ(ErrorOf([&] { TCharacterFile f(dir / "missing.gdc"); }),
            "The specified file was not found");
  EXPECT_EQ(ErrorOf([&] { TCharacterFile f(dir / "no" / "such" / "dir.gdc"); }),
            testing::PathNotFound("The specified file was not found").Here());
  // EISDIR on POSIX; Windows refuses to open a folder as a file.
  const testing::PerSystem<std::string> folder{
      "I/O error " + std::to_string(EISDIR) + ": Is a directory", "File access denied"};
  EXPECT_EQ(ErrorOf([&] { TCharacterFile f(dir.MakeDir("folder.gdc")); }), folder.Here());
}

}  // namespace
}  // namespace tessaly::character
