#include "game_data/record_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/error_of.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/temp_dir.h"

namespace tessaly::game_data {
namespace {

using testing::DbField;
using testing::GetU32;
using ::testing::HasSubstr;
using testing::PutU32;
using testing::RecordDatabaseWriter;

// Every field of a record, in the file's order.
std::vector<RecordField> FieldsOf(const RecordDatabase& db, const RecordDatabase::Record& record) {
  std::vector<RecordField> fields;
  std::string scratch;
  db.VisitFields(record, scratch, [&](const RecordField& f) { fields.push_back(f); });
  return fields;
}

RecordDatabaseWriter Sample() {
  RecordDatabaseWriter w;
  w.Add("records/items/gearweapons/swords1h/a00_sword001.dbr", "WeaponMelee_Sword",
        {testing::StringField("itemNameTag", "tagSword001"), testing::IntField("itemLevel", 7),
         DbField{1, "attackSpeed", {std::bit_cast<uint32_t>(1.5f)}, {}},
         DbField{2, "itemSkillName", {}, {"skills/a.dbr", "skills/b.dbr"}},
         DbField{3, "hidePrefixName", {1}, {}}});
  w.Add("records/items/gearrelic/b001_relic.dbr", "ItemRelic",
        {testing::StringField("description", "tagRelicB001")});
  w.Add("records/creatures/npcs/npc.dbr", "Npc", {});
  return w;
}

class RecordDatabaseRead : public ::testing::TestWithParam<unsigned> {};

// The same records read back whole whether their strings sit in one block or are spread over
// several (strings of later blocks keep counting from the earlier ones).
TEST_P(RecordDatabaseRead, GivesRecordsAndFields) {
  RecordDatabase db(Sample().Bytes(GetParam()), "database.arz");
  ASSERT_EQ(db.Records().size(), 3u);
  const auto& sword = db.Records()[0];
  EXPECT_EQ(sword.path, "records/items/gearweapons/swords1h/a00_sword001.dbr");
  EXPECT_EQ(sword.className, "WeaponMelee_Sword");
  EXPECT_EQ(db.Records()[1].className, "ItemRelic");
  EXPECT_EQ(db.Records()[2].path, "records/creatures/npcs/npc.dbr");

  const auto fields = FieldsOf(db, sword);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0].kind, RecordDatabase::kString);
  EXPECT_EQ(fields[0].name, "itemNameTag");
  EXPECT_EQ(db.StringAt(fields[0].values.at(0)), "tagSword001");
  EXPECT_EQ(fields[1].kind, RecordDatabase::kInteger);
  EXPECT_EQ(fields[1].values, std::vector<uint32_t>{7});
  EXPECT_EQ(fields[2].kind, RecordDatabase::kFloat);
  EXPECT_EQ(std::bit_cast<float>(fields[2].values.at(0)), 1.5f);
  ASSERT_EQ(fields[3].values.size(), 2u);
  EXPECT_EQ(db.StringAt(fields[3].values[1]), "skills/b.dbr");
  EXPECT_EQ(fields[4].kind, RecordDatabase::kBoolean);
  EXPECT_TRUE(FieldsOf(db, db.Records()[2]).empty());
  EXPECT_THAT(testing::ErrorOf([&] { db.StringAt(999); }),
              HasSubstr("string 999 is not in the string list"));
}

// One scratch reused from a long record to shorter ones (and back) gives each record's own
// fields: nothing the longer record left behind is read as the shorter one's.
TEST(RecordDatabaseScratch, ReusedFromLongerRecordsGivesEachItsOwnFields) {
  RecordDatabase db(Sample().Bytes(), "database.arz");
  const auto& records = db.Records();
  std::string scratch;
  for (const size_t i : {0u, 1u, 2u, 0u, 1u}) {
    std::vector<std::string_view> names, fresh;
    db.VisitFields(records[i], scratch, [&](const RecordField& f) { names.push_back(f.name); });
    for (const auto& f : FieldsOf(db, records[i])) fresh.push_back(f.name);
    EXPECT_EQ(names, fresh) << records[i].path;
  }
}

// Asked for string fields only, a record gives those, values and all, in the file's order.
TEST(RecordDatabaseFields, StringsOnlyGivesTheStringFieldsWhole) {
  RecordDatabase db(Sample().Bytes(), "database.arz");
  std::string scratch;
  std::vector<std::pair<std::string_view, std::vector<std::string_view>>> got;
  db.VisitFields(
      db.Records()[0], scratch,
      [&](const RecordField& f) {
        std::vector<std::string_view> texts;
        for (const uint32_t v : f.values) texts.push_back(db.StringAt(v));
        got.emplace_back(f.name, texts);
      },
      RecordDatabase::FieldKinds::kStringsOnly);
  const decltype(got) expected = {{"itemNameTag", {"tagSword001"}},
                                  {"itemSkillName", {"skills/a.dbr", "skills/b.dbr"}}};
  EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(StringBlocks, RecordDatabaseRead, ::testing::Values(1u, 2u, 5u));

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  const char* error;  // a part of the message; none: the file is just within bounds and loads
};
// Named in test listings by its case name, not by its bytes.
void PrintTo(const Damage& c, std::ostream* out) {
  *out << c.name;
}

// Offsets inside the first record table entry (its class name is "WeaponMelee_Sword").
constexpr size_t kClassLength = 17;
size_t FirstEntry(const std::string& b) {
  return GetU32(b, 4);
}
size_t DataOffsetField(const std::string& b) {
  return FirstEntry(b) + 8 + kClassLength;
}
size_t CompressedField(const std::string& b) {
  return DataOffsetField(b) + 4;
}
size_t SizeField(const std::string& b) {
  return DataOffsetField(b) + 8;
}
// The second entry follows the first (45 bytes); its class name is "ItemRelic".
size_t SecondDataOffsetField(const std::string& b) {
  return FirstEntry(b) + 45 + 8 + 9;
}
void Cut(std::string& b, size_t size) {
  b.resize(size);
}
// Puts a copy of the relic's data `past` bytes before the checksums, and its entry there.
void MoveSecondDataToTheEnd(std::string& b, uint32_t past) {
  const size_t entry = SecondDataOffsetField(b);
  const std::string block = b.substr(24 + GetU32(b, entry), GetU32(b, entry + 4));
  b.insert(b.size() - 16, block);
  PutU32(b, entry, static_cast<uint32_t>(b.size() - 16 - block.size() - 24 + past));
}
std::string OneItem(std::vector<DbField> fields) {
  return RecordDatabaseWriter().Add("records/items/a.dbr", "ItemRelic", std::move(fields)).Bytes();
}

class RecordDatabaseDamage : public ::testing::TestWithParam<Damage> {};

// Each damage gives a clear error naming the file; every record's fields are read too, so
// damage to their data shows. A change that stays just within bounds loads.
TEST_P(RecordDatabaseDamage, IsRefusedWithAClearError) {
  std::string bytes = Sample().Bytes(2);
  GetParam().apply(bytes);
  // Reading string fields only skips the others' values, not their checks: the same error.
  for (const auto kinds :
       {RecordDatabase::FieldKinds::kAll, RecordDatabase::FieldKinds::kStringsOnly}) {
    const std::string error = testing::ErrorOf([&] {
      RecordDatabase db(bytes, "gdx1/database/GDX1.arz");
      std::string scratch;
      for (const auto& r : db.Records())
        db.VisitFields(
            r, scratch, [](const RecordField&) {}, kinds);
    });
    if (GetParam().error == nullptr) {
      EXPECT_EQ(error, "(no error)");
      continue;
    }
    EXPECT_THAT(error, HasSubstr("gdx1/database/GDX1.arz: "));
    EXPECT_THAT(error, HasSubstr(GetParam().error));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDatabaseDamage,
    ::testing::Values(
        Damage{"Empty", [](std::string& b) { Cut(b, 0); }, "the header at offset 0 runs past"},
        Damage{"CutInHeader", [](std::string& b) { Cut(b, 23); }, "the header at offset 20"},
        Damage{"NotVersion3", [](std::string& b) { b[2] = 4; },
               "not a record database of version 3"},
        Damage{"CutInData", [](std::string& b) { Cut(b, 30); }, "the string table"},
        Damage{"CutInStringTable", [](std::string& b) { Cut(b, GetU32(b, 16) + 6); },
               "the string table"},
        Damage{"CutInRecordTable", [](std::string& b) { Cut(b, FirstEntry(b) + 60); },
               "the record table"},
        Damage{"CutChecksums", [](std::string& b) { Cut(b, b.size() - 16); }, "checksums"},
        Damage{"StringTableInHeader", [](std::string& b) { PutU32(b, 16, 8); },
               "between its header and its 16 bytes of checksums"},
        Damage{"StringCountPastEnd", [](std::string& b) { PutU32(b, GetU32(b, 16), 100000); },
               "more than its table holds"},
        // Each string takes at least its 4-byte length: one more than the rest of the table
        // could hold is refused before room for them is reserved.
        Damage{"StringCountOneMoreThanTheTableHolds",
               [](std::string& b) { PutU32(b, GetU32(b, 16), (GetU32(b, 20) - 4) / 4 + 1); },
               "more than its table holds"},
        Damage{"StringLengthPastEnd",
               [](std::string& b) { PutU32(b, GetU32(b, 16) + 4, 0x7FFFFFFF); },
               "a string at offset"},
        Damage{"StringTableSizeLarger", [](std::string& b) { PutU32(b, 20, GetU32(b, 20) + 4); },
               "more than its table holds"},
        Damage{"RecordCountLarger", [](std::string& b) { PutU32(b, 12, 4); }, "runs past the end"},
        Damage{"RecordCountFarTooLarge", [](std::string& b) { PutU32(b, 12, 0xFFFFFFF0); },
               "cannot hold 4294967280 records"},
        Damage{"RecordCountSmaller", [](std::string& b) { PutU32(b, 12, 2); },
               "bytes after its 2 records"},
        Damage{"RecordTableSizeSmaller", [](std::string& b) { PutU32(b, 8, GetU32(b, 8) - 4); },
               "a record's file time"},
        Damage{"PathIndexPastStrings", [](std::string& b) { PutU32(b, FirstEntry(b), 999); },
               "record 0 names string 999"},
        Damage{"ClassNamePastEnd", [](std::string& b) { PutU32(b, FirstEntry(b) + 4, 1u << 30); },
               "a record's class name"},
        Damage{"DataPastEnd", [](std::string& b) { PutU32(b, DataOffsetField(b), 1u << 20); },
               "its data"},
        // The relic's data moved to the end of the data, right before the checksums; then a
        // byte further.
        Damage{"DataEndsAtTheChecksums", [](std::string& b) { MoveSecondDataToTheEnd(b, 0); },
               nullptr},
        Damage{"DataRunsOneBytePastTheChecksums",
               [](std::string& b) { MoveSecondDataToTheEnd(b, 1); },
               "runs past the checksums at"},
        Damage{"SizeImpossible", [](std::string& b) { PutU32(b, SizeField(b), 0xFFFFFF00); },
               "cannot hold"},
        Damage{"BlockDecodesShort",
               [](std::string& b) { PutU32(b, SizeField(b), GetU32(b, SizeField(b)) + 1); },
               "decodes to"},
        Damage{"BlockDecodesLong",
               [](std::string& b) { PutU32(b, SizeField(b), GetU32(b, SizeField(b)) - 1); },
               "decodes to more than"},
        Damage{"BlockCutShort",
               [](std::string&
                      b) { PutU32(b, CompressedField(b), GetU32(b, CompressedField(b)) - 3); },
               "not a whole LZ4 block"},
        // Kind 3 is the last known one.
        Damage{"FieldOfKind4",
               [](std::string& b) {
                 b = OneItem({DbField{4, "itemLevel", {1}, {}}});
               },
               "records/items/a.dbr: a field of unknown kind 4"},
        Damage{"ValuesRunFourBytesPastTheRecord",
               [](std::string& b) {
                 b = OneItem({DbField{0, "itemLevel", {1, 2}, {}, uint16_t{3}}});
               },
               "field itemLevel's 3 values run past the record's end"},
        // Its strings: "itemNameTag" and the record's path.
        Damage{"StringValueIsTheStringCount",
               [](std::string& b) { b = OneItem({DbField{2, "itemNameTag", {2}, {}}}); },
               "field itemNameTag names string 2 of 2"},
        // The relic's entry pointing at the sword's data, or at its last byte onwards.
        Damage{"RecordsShareData",
               [](std::string& b) { b.replace(SecondDataOffsetField(b), 12, b.substr(DataOffsetField(b), 12)); },
               "records records/items/gearweapons/swords1h/a00_sword001.dbr and "
               "records/items/gearrelic/b001_relic.dbr share their data at 24"},
        Damage{"RecordDataOverlapsByAByte",
               [](std::string& b) {
                 PutU32(b, SecondDataOffsetField(b), GetU32(b, SecondDataOffsetField(b)) - 1);
               },
               "b001_relic.dbr share their data at"},
        // Well formed, but 64 KB of values from a database of a few hundred bytes.
        Damage{"DecodesToMoreThan64TimesItsSize",
               [](std::string& b) {
                 b = RecordDatabaseWriter()
                         .Add("records/items/a.dbr", "ItemRelic",
                              {DbField{0, "values", std::vector<uint32_t>(16000, 0), {}}})
                         .Bytes();
               },
               "its records decode to 64008 bytes, more than the"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OnDisk {
  const char* name;
  std::function<std::filesystem::path(const testing::TempDir&)> write;
  const char* error;  // a part of the message; none when the file reads
};
void PrintTo(const OnDisk& c, std::ostream* out) {
  *out << c.name;
}

constexpr std::uintmax_t kPast4GB = std::uintmax_t{5} << 30;  // sparse: takes no space

std::filesystem::path Write(const testing::TempDir& dir, const std::string& bytes) {
  return dir.WriteFile("database.arz", bytes);
}
std::filesystem::path WritePast4GB(const testing::TempDir& dir, const std::string& bytes) {
  const auto path = Write(dir, bytes);
  std::filesystem::resize_file(path, kPast4GB);
  return path;
}

class RecordDatabaseFile : public ::testing::TestWithParam<OnDisk> {};

// A file is judged by its header before it is read whole, or its size looked at.
TEST_P(RecordDatabaseFile, IsReadAfterItsHeader) {
  testing::TempDir dir;
  const std::filesystem::path path = GetParam().write(dir);
  if (GetParam().error == nullptr) {
    const RecordDatabase db = RecordDatabase::Read(path);
    ASSERT_EQ(db.Records().size(), 3u);
    EXPECT_EQ(FieldsOf(db, db.Records()[0]).size(), 5u);
    EXPECT_EQ(db.Records()[2].path, "records/creatures/npcs/npc.dbr");
    return;
  }
  const std::string error = testing::ErrorOf([&] { RecordDatabase::Read(path); });
  EXPECT_THAT(error, HasSubstr("database.arz: "));
  EXPECT_THAT(error, HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDatabaseFile,
    ::testing::Values(
        OnDisk{"Database", [](const auto& d) { return Write(d, Sample().Bytes(2)); }, nullptr},
        OnDisk{"ShorterThanItsHeader",
               [](const auto& d) { return Write(d, Sample().Bytes().substr(0, 10)); },
               "the header at offset 8 runs past the end (10 bytes)"},
        OnDisk{"ZerosPast4GB", [](const auto& d) { return WritePast4GB(d, ""); },
               "not a record database of version 3 (header 0, 0)"},
        OnDisk{"DatabasePast4GB", [](const auto& d) { return WritePast4GB(d, Sample().Bytes()); },
               "larger than 4 GB"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read from a file, a record's data is read when its fields are asked for: a file cut short since
// its tables were read gives an error naming it, not bytes from beyond its end.
TEST(RecordDatabaseFile, CutShortAfterItsTablesWereReadIsRefusedAtTheRecord) {
  testing::TempDir dir;
  const auto path = Write(dir, Sample().Bytes());
  const RecordDatabase db = RecordDatabase::Read(path);
  EXPECT_EQ(FieldsOf(db, db.Records()[1]).size(), 1u);
  std::filesystem::resize_file(path, 30);
  EXPECT_THAT(testing::ErrorOf([&] { FieldsOf(db, db.Records()[1]); }),
              HasSubstr("database.arz: cut short while it was read"));
}

}  // namespace
}  // namespace tessaly::game_data
