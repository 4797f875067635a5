#include "game_data/text_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "game_data/byte_reader.h"
#include "tests/support/error_of.h"
#include "tests/support/game_data_writer.h"

namespace tessaly::game_data {
namespace {

using testing::ArcStorage;
using testing::GetU32;
using ::testing::HasSubstr;
using testing::PutU32;
using testing::ReadArcLayout;
using testing::TextArchiveWriter;

// Text that compresses, long enough for several parts.
std::string Lines(int count, const std::string& prefix) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += prefix + std::to_string(i) + "=Item number " + std::to_string(i) + "\r\n";
  return text;
}

struct Stored {
  const char* name;
  ArcStorage storage;
  size_t partSize;
  std::string contents;
};
// Named in test listings by its case name, not by its bytes.
void PrintTo(const Stored& c, std::ostream* out) {
  *out << c.name;
}

class TextArchiveRead : public ::testing::TestWithParam<Stored> {};

// A file reads back byte for byte however it is stored, beside files stored otherwise.
TEST_P(TextArchiveRead, GivesFilesBack) {
  const Stored& s = GetParam();
  const std::string before = Lines(30, "tagBefore");
  const std::string bytes = TextArchiveWriter()
                                .Add("text_en/tags_before.txt", before, ArcStorage::kLz4Parts, 100)
                                .Add("text_en/tags_items.txt", s.contents, s.storage, s.partSize)
                                .Add("text_en/empty.txt", "")
                                .Bytes();
  TextArchive arc(bytes, "Text_EN.arc");
  ASSERT_EQ(arc.Entries().size(), 3u);
  EXPECT_EQ(arc.Entries()[0].name, "text_en/tags_before.txt");
  EXPECT_EQ(arc.Entries()[1].name, "text_en/tags_items.txt");
  EXPECT_EQ(arc.Contents(arc.Entries()[1]), s.contents);
  EXPECT_EQ(arc.Contents(arc.Entries()[0]), before);
  EXPECT_EQ(arc.Contents(arc.Entries()[2]), "");
}

INSTANTIATE_TEST_SUITE_P(
    Storage, TextArchiveRead,
    ::testing::Values(Stored{"Whole", ArcStorage::kWhole, 0, Lines(50, "tagItem")},
                      Stored{"OneLz4Part", ArcStorage::kLz4Parts, 1 << 20, Lines(50, "tagItem")},
                      Stored{"ManyLz4Parts", ArcStorage::kLz4Parts, 64, Lines(50, "tagItem")},
                      Stored{"StoredParts", ArcStorage::kStoredParts, 64, Lines(50, "tagItem")},
                      Stored{"IncompressibleBytes", ArcStorage::kLz4Parts, 7,
                             std::string("\x01\xFF\x7A\x00\x13\x99\x42\x05\xC3", 9)}),
    [](const auto& info) { return std::string(info.param.name); });

// Files removed from an archive leave empty entries behind, which are no files.
TEST(TextArchive, DropsTheEntriesOfRemovedFiles) {
  const std::string bytes =
      TextArchiveWriter()
          .Add("", "", ArcStorage::kRemoved)
          .Add("tags_ui.txt", "tagA=A\n")
          .Add("", "", ArcStorage::kRemoved)
          .Add("tags_items.txt", Lines(40, "tagItem"), ArcStorage::kLz4Parts, 400)
          .Add("", "", ArcStorage::kRemoved)
          .Bytes();
  TextArchive arc(bytes, "Text_EN.arc");
  ASSERT_EQ(arc.Entries().size(), 2u);
  EXPECT_EQ(arc.Entries()[0].name, "tags_ui.txt");
  EXPECT_EQ(arc.Contents(arc.Entries()[0]), "tagA=A\n");
  EXPECT_EQ(arc.Entries()[1].name, "tags_items.txt");
  EXPECT_EQ(arc.Contents(arc.Entries()[1]), Lines(40, "tagItem"));
}

TEST(Adler32, GivesKnownChecksums) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"", 1},
      {"Wikipedia", 0x11E60398},
      // Long enough for the sums to be reduced many times.
      {std::string(100000, '\xFF'), 0x149A302C}};
  for (const auto& [bytes, sum] : cases) EXPECT_EQ(Adler32(bytes), sum) << bytes.size();
}

// Against the definition, a byte at a time with both sums reduced: lengths and starts around the
// 16-byte steps and the runs between reductions, the largest bytes (whose sums come nearest to
// overflowing), and a checksum carried on from bytes before.
TEST(Adler32, MatchesTheDefinitionAtEveryLengthAndStart) {
  const auto byDefinition = [](std::string_view bytes, uint32_t before) {
    uint32_t a = before & 0xFFFF, b = before >> 16;
    for (const char c : bytes) {
      a = (a + static_cast<unsigned char>(c)) % 65521;
      b = (b + a) % 65521;
    }
    return b << 16 | a;
  };
  std::string mixed;
  for (int i = 0; i < 3 * 5552 + 100; ++i) mixed += static_cast<char>(i * 37 + i / 7);
  const std::string highest(3 * 5552 + 100, '\xFF');
  const std::string* const inputs[] = {&mixed, &highest};
  for (const std::string* bytes : inputs)
    for (const size_t start : {0, 1, 15})
      for (const size_t length : {0, 1, 15, 16, 17, 31, 5551, 5552, 5553, 5568, 2 * 5552 + 3})
        for (const uint32_t before : {1u, 0xFFF0FFF0u}) {
          const std::string_view part = std::string_view(*bytes).substr(start, length);
          EXPECT_EQ(Adler32(part, before), byDefinition(part, before))
              << (bytes == &highest ? "0xFF" : "mixed") << " from " << start << ", " << length;
        }
}

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  const char* error;  // none: the archive loads
};
// Named in test listings by its case name, not by its bytes.
void PrintTo(const Damage& c, std::ostream* out) {
  *out << c.name;
}

// The archive every damage is applied to: a file stored whole, then one in three LZ4 parts.
std::string Sample() {
  return TextArchiveWriter()
      .Add("tags_ui.txt", "tagA=A\n")
      .Add("tags_items.txt", Lines(40, "tagItem"), ArcStorage::kLz4Parts, 400)
      .Bytes();
}
size_t FileEntry(const std::string& b, int i) {
  return ReadArcLayout(b).FileTableOffset() + 44 * i;
}
size_t PartEntry(const std::string& b, int i) {
  return ReadArcLayout(b).partTableOffset + 12 * i;
}
void Add(std::string& b, size_t offset, int delta) {
  PutU32(b, offset, GetU32(b, offset) + delta);
}
void Cut(std::string& b, size_t size) {
  b.resize(size);
}

class TextArchiveDamage : public ::testing::TestWithParam<Damage> {};

// Each damage gives a clear error naming the archive; a change that stays within what the format
// allows loads, every file checked against its checksum.
TEST_P(TextArchiveDamage, IsRefusedWithAClearError) {
  std::string bytes = Sample();
  GetParam().apply(bytes);
  const std::string error = testing::ErrorOf([&] {
    TextArchive arc(bytes, "gdx2/resources/Text_EN.arc");
    for (const auto& e : arc.Entries()) arc.Contents(e);
  });
  if (GetParam().error == nullptr) {
    EXPECT_EQ(error, "(no error)");
    return;
  }
  EXPECT_THAT(error, HasSubstr("gdx2/resources/Text_EN.arc: "));
  EXPECT_THAT(error, HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextArchiveDamage,
    ::testing::Values(
        Damage{"Empty", [](std::string& b) { Cut(b, 0); }, "the header at offset 0"},
        Damage{"NotAnArchive", [](std::string& b) { b[0] = 'X'; }, "no ARC signature"},
        Damage{"Version2", [](std::string& b) { PutU32(b, 4, 2); }, "version 2, not 3"},
        Damage{"CutInHeader", [](std::string& b) { Cut(b, 27); }, "the header at offset 24"},
        Damage{"CutInData", [](std::string& b) { Cut(b, 40); }, "run past the end (40 bytes)"},
        Damage{"CutInPartTable",
               [](std::string& b) { Cut(b, ReadArcLayout(b).partTableOffset + 5); },
               "run past the end"},
        Damage{"CutInNameTable",
               [](std::string& b) { Cut(b, ReadArcLayout(b).NameTableOffset() + 3); },
               "run past the end"},
        Damage{"CutInFileTable", [](std::string& b) { Cut(b, FileEntry(b, 1) + 20); },
               "run past the end"},
        Damage{"CutLastByte", [](std::string& b) { Cut(b, b.size() - 1); }, "run past the end"},
        Damage{"PartTableSizeDisagrees", [](std::string& b) { Add(b, 16, 4); },
               "does not fit 3 parts of 12 bytes"},
        Damage{"PartCountDisagrees", [](std::string& b) { Add(b, 12, 1); },
               "does not fit 4 parts"},
        Damage{"FileCountLarger", [](std::string& b) { Add(b, 8, 1); }, "run past the end"},
        Damage{"PartTableInHeader", [](std::string& b) { PutU32(b, 24, 4); }, "inside the header"},
        Damage{"PartPastEnd", [](std::string& b) { PutU32(b, PartEntry(b, 2), 0xFFFFFF00); },
               "part 2 (", },
        Damage{"PartSizeImpossible", [](std::string& b) { PutU32(b, PartEntry(b, 0) + 8, 1u << 31); },
               "cannot hold"},
        Damage{"NamePastNameTable", [](std::string& b) { Add(b, FileEntry(b, 0) + 40, 100); },
               "runs past the name table"},
        Damage{"NameLengthPastNameTable", [](std::string& b) { PutU32(b, FileEntry(b, 1) + 36, 1000); },
               "runs past the name table"},
        Damage{"WholeFilePastEnd", [](std::string& b) { PutU32(b, FileEntry(b, 0) + 4, 0xFFFFFFF0); },
               "tags_ui.txt (7 bytes at 4294967280) runs past the end"},
        Damage{"PartsPastPartTable", [](std::string& b) { Add(b, FileEntry(b, 1) + 28, 1); },
               "tags_items.txt's parts 0 to 4 are not all in the 3 parts"},
        Damage{"FirstPartPastPartTable", [](std::string& b) { PutU32(b, FileEntry(b, 1) + 32, 0xFFFFFFFF); },
               "are not all in the 3 parts"},
        Damage{"FileSizeDisagreesWithParts", [](std::string& b) { Add(b, FileEntry(b, 1) + 12, 1); },
               "parts hold"},
        Damage{"PartsHoldMoreThanTheFileSize", [](std::string& b) { Add(b, FileEntry(b, 1) + 12, -1); },
               "tags_items.txt's parts hold"},
        // A file stored whole is read at its offset, whatever parts its entry names.
        Damage{"StoredFileNamesPartsElsewhere",
               [](std::string& b) {
                 PutU32(b, FileEntry(b, 0) + 28, 3);
                 PutU32(b, FileEntry(b, 0) + 32, 0);
               },
               nullptr},
        Damage{"PartDecodesShort",
               [](std::string& b) {
                 Add(b, PartEntry(b, 1) + 8, 1);
                 Add(b, FileEntry(b, 1) + 12, 1);
               },
               "tags_items.txt part 1 decodes to 400 bytes, not 401"},
        Damage{"PartDecodesLong",
               [](std::string& b) {
                 Add(b, PartEntry(b, 1) + 8, -1);
                 Add(b, FileEntry(b, 1) + 12, -1);
               },
               "tags_items.txt part 1 is not a whole LZ4 block or decodes to more than 399"},
        Damage{"PartBlockCutShort", [](std::string& b) { Add(b, PartEntry(b, 0) + 4, -2); },
               "part 0 is not a whole LZ4 block"},
        Damage{"WholeFileChecksumDisagrees", [](std::string& b) { Add(b, FileEntry(b, 0) + 16, 1); },
               "damaged: tags_ui.txt's bytes have the checksum"},
        Damage{"PartsChecksumDisagrees", [](std::string& b) { Add(b, FileEntry(b, 1) + 16, 1); },
               "damaged: tags_items.txt's bytes have the checksum"},
        // The first file made of the second's parts: both decode the same bytes.
        Damage{"FilesShareAllParts",
               [](std::string& b) {
                 const size_t from = FileEntry(b, 1), to = FileEntry(b, 0);
                 b.replace(to, 36, b.substr(from, 36));  // the name stays
               },
               "tags_items.txt and tags_ui.txt share part 0"},
        Damage{"FilesShareTheLastPart",
               [](std::string& b) {
                 const size_t ui = FileEntry(b, 0);
                 PutU32(b, ui, 3);
                 PutU32(b, ui + 12, GetU32(b, PartEntry(b, 2) + 8));
                 PutU32(b, ui + 28, 1);
                 PutU32(b, ui + 32, 2);
               },
               "tags_ui.txt and tags_items.txt share part 2"},
        // Well formed, but 100 KB from an archive of a few hundred bytes.
        Damage{"DecodesToMoreThan64TimesItsSize",
               [](std::string& b) {
                 b = TextArchiveWriter()
                         .Add("zeros.txt", std::string(100000, '\0'), ArcStorage::kLz4Parts)
                         .Bytes();
               },
               "its files decode to 100000 bytes, more than the"}),
    [](const auto& info) { return std::string(info.param.name); });

// Small archives may decode to 64 times their size; from 16 MiB on, to 1 GiB.
TEST(DecodedByteLimit, Is64TimesTheSizeAtMostOneGiB) {
  constexpr uint64_t kMiB = 1 << 20;
  const std::pair<uint64_t, uint64_t> cases[] = {{0, 0},
                                                 {1000, 64000},
                                                 {16 * kMiB - 1, 1024 * kMiB - 64},
                                                 {16 * kMiB, 1024 * kMiB},
                                                 {16 * kMiB + 1, 1024 * kMiB},
                                                 {uint64_t{1} << 40, 1024 * kMiB}};
  for (const auto& [size, limit] : cases) EXPECT_EQ(DecodedByteLimit(size), limit) << size;
}

}  // namespace
}  // namespace tessaly::game_data
