#include "library/formats/pe_version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/support/little_endian.h"
#include "tests/support/temp_dir.h"

namespace tessaly::pe {
namespace {

using testing::Bytes;
using testing::Put16;
using testing::Put32;

Bytes Load(const char* name) {
  const std::string s = testing::ReadFileBytes(std::filesystem::path(TESSALY_TEST_DATA_DIR) / name);
  return Bytes(s.begin(), s.end());
}

uint32_t Le32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Where the fields of the fixture sit, found by walking its headers as a reader would.
struct Layout {
  explicit Layout(const Bytes& b) {
    nt = Le32(b, 0x3C);
    optional = nt + 24;
    optional_size = b[nt + 20] | (b[nt + 21] << 8);
    const bool plus = b[optional] == 0x0B && b[optional + 1] == 0x02;
    count = optional + (plus ? 108 : 92);
    resource = optional + (plus ? 112 : 96) + 16;
    rsrc_section = optional + optional_size + 40;  // the second section
    rsrc_file = Le32(b, rsrc_section + 20);
    // The version block starts 6 bytes before its key.
    const char16_t key[] = u"VS_VERSION_INFO";
    const auto* k = reinterpret_cast<const uint8_t*>(key);
    const auto it = std::search(b.begin(), b.end(), k, k + sizeof key - 2);
    block = static_cast<size_t>(it - b.begin()) - 6;
    block_end = block + (b[block] | (b[block + 1] << 8));
  }
  size_t nt, optional, optional_size, count, resource, rsrc_section, rsrc_file, block, block_end;
};

TEST(PeVersion, ReadsThe32BitFixture) {
  const auto info = ReadVersionInfo(Load("version_fixture.exe"));
  ASSERT_TRUE(info);
  ASSERT_TRUE(info->file_version);
  EXPECT_EQ(info->file_version->ms, 0x00010000u);
  EXPECT_EQ(info->file_version->ls, 0x00010003u);
  ASSERT_EQ(info->translations.size(), 2u);
  EXPECT_EQ(info->translations[0].Code(), "040904E4");
  EXPECT_EQ(info->translations[1].Code(), "040704B0");

  EXPECT_EQ(info->Find("040904E4", "CompanyName"), "Fixture Works");
  EXPECT_EQ(info->Find("040904e4", "companyNAME"), "Fixture Works");  // no regard to case
  EXPECT_EQ(info->Find("040704B0", "CompanyName"), "Fixture Werke");
  EXPECT_EQ(info->Find("040904E4", "LegalCopyright"), "\u00a9 Fixture Works \u2013 Z\u00fcrich");
  EXPECT_EQ(info->Find("040904E4", "LegalTrademarks"), "");  // present, empty
  EXPECT_EQ(info->Find("040904E4", "Comments"), std::nullopt);
  EXPECT_EQ(info->Find("040904E4", "PrivateBuild"), std::nullopt);
  EXPECT_EQ(info->Find("08090000", "CompanyName"), std::nullopt);
}

TEST(PeVersion, ReadsThe64BitFixtureFromDisk) {
  const auto info =
      ReadVersionInfo(std::filesystem::path(TESSALY_TEST_DATA_DIR) / "version_fixture64.dll");
  ASSERT_TRUE(info && info->file_version);
  EXPECT_EQ(info->file_version->ms, 0xFFFF0002u);
  EXPECT_EQ(info->file_version->ls, (300u << 16) | 40000u);
  ASSERT_EQ(info->translations.size(), 1u);
  EXPECT_EQ(info->translations[0].Code(), "1C0904B0");
  EXPECT_EQ(info->Find("1C0904B0", "SpecialBuild"), "SpecialBuild value");
}

TEST(PeVersion, FileAndMemoryReadersAgree) {
  for (const char* name : {"version_fixture.exe", "version_fixture64.dll"}) {
    const auto fromMemory = ReadVersionInfo(Load(name));
    const auto fromFile = ReadVersionInfo(std::filesystem::path(TESSALY_TEST_DATA_DIR) / name);
    ASSERT_TRUE(fromMemory && fromFile) << name;
    EXPECT_EQ(fromMemory->string_tables.size(), fromFile->string_tables.size()) << name;
    EXPECT_EQ(fromMemory->file_version->ls, fromFile->file_version->ls) << name;
  }
}

TEST(PeVersion, FilesWithoutAVersionResource) {
  testing::TempDir dir;
  EXPECT_FALSE(ReadVersionInfo(dir.WriteFile("notes.txt", "MZ but not really a program")));
  EXPECT_FALSE(ReadVersionInfo(dir / "missing.exe"));
  EXPECT_FALSE(ReadVersionInfo(dir.Path()));  // a directory
  EXPECT_FALSE(ReadVersionInfo(Bytes{}));
}

// Cutting the file anywhere before the end of the version data loses the version; anywhere after
// it changes nothing. The whole range is walked, so the sanitizer build sees every partial read.
TEST(PeVersion, TruncatedFilesGiveNoVersion) {
  for (const char* name : {"version_fixture.exe", "version_fixture64.dll"}) {
    const Bytes full = Load(name);
    const Layout at(full);
    const auto whole = ReadVersionInfo(full);
    ASSERT_TRUE(whole);
    for (size_t cut = 0; cut < full.size(); ++cut) {
      const auto info = ReadVersionInfo(std::span(full.data(), cut));
      if (cut < at.block_end) {
        EXPECT_FALSE(info) << name << " cut at " << cut;
      } else {
        ASSERT_TRUE(info) << name << " cut at " << cut;
        EXPECT_EQ(info->file_version->ms, whole->file_version->ms);
        EXPECT_EQ(info->string_tables.size(), whole->string_tables.size());
      }
    }
  }
}

struct Damage {
  const char* what;
  std::function<void(Bytes&, const Layout&)> apply;
};
void PrintTo(const Damage& c, std::ostream* os) {
  *os << c.what;
}

class DamagedHeaders : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedHeaders, GiveNoVersion) {
  for (const char* name : {"version_fixture.exe", "version_fixture64.dll"}) {
    Bytes b = Load(name);
    const Layout at(b);
    GetParam().apply(b, at);
    EXPECT_FALSE(ReadVersionInfo(b)) << name;
  }
}

const uint32_t kRoot = 0x2000;  // the fixtures' resource section address
INSTANTIATE_TEST_SUITE_P(PeVersion, DamagedHeaders,
                         ::testing::
                             Values(
                                 Damage{"NoMz", [](Bytes& b, const Layout&) { b[0] = 'Z'; }},
                                 Damage{
                                     "PeHeaderPastTheEnd",
                                     [](Bytes& b, const Layout&) { Put32(b, 0x3C, 0xFFFFFFF0); }},
                                 Damage{"PeHeaderInsideDosHeader",
                                        [](Bytes& b, const Layout&) { Put32(b, 0x3C, 2); }},
                                 Damage{"NoPeSignature",
                                        [](Bytes& b, const Layout& at) { b[at.nt + 1] = 'X'; }},
                                 Damage{"UnknownOptionalHeader",
                                        [](Bytes& b, const Layout& at) { b[at.optional] = 7; }},
                                 Damage{
                                     "OptionalHeaderTooSmallForResources",
                                     [](Bytes& b, const Layout& at) { Put16(b, at.nt + 20, 100); }},
                                 Damage{"TooFewDataDirectories",
                                        [](Bytes& b, const Layout& at) { Put32(b, at.count, 2); }},
                                 Damage{
                                     "NoResourceDirectory",
                                     [](Bytes& b, const Layout& at) { Put32(b, at.resource, 0); }},
                                 Damage{"ResourceOutsideEverySection",
                                        [](Bytes& b, const Layout& at) {
                                          Put32(b, at.resource, 0x7FFFF000);
                                        }},
                                 Damage{"ResourceAtTheTopOfTheAddressSpace",
                                        [](Bytes& b, const Layout& at) {
                                          Put32(b, at.resource, 0xFFFFFFF8);
                                        }},
                                 Damage{"SectionTablePastTheEnd",
                                        [](Bytes& b, const Layout& at) {
                                          Put16(b, at.nt + 6, 0xFFFF);
                                        }},
                                 Damage{"SectionRawDataPastTheEnd",
                                        [](Bytes& b, const Layout& at) {
                                          Put32(b, at.rsrc_section + 20, 0xFFFFFE00);
                                        }},
                                 Damage{"NoVersionType",
                                        [](Bytes& b, const Layout& at) {
                                          // Every type entry renamed to RT_ICON.
                                          const size_t n =
                                              b[at.rsrc_file + 12] + b[at.rsrc_file + 14];
                                          for (size_t i = 0; i < n; ++i)
                                            Put32(b, at.rsrc_file + 16 + 8 * i, 3);
                                        }},
                                 Damage{"EntryCountsBeyondTheSection",
                                        [](Bytes& b, const Layout& at) {
                                          // No version type among the real entries, and counts that
                                          // run off the section.
                                          const size_t n =
                                              b[at.rsrc_file + 12] + b[at.rsrc_file + 14];
                                          for (size_t i = 0; i < n; ++i)
                                            Put32(b, at.rsrc_file + 16 + 8 * i, 3);
                                          Put16(b, at.rsrc_file + 12, 0xFFFF);
                                          Put16(b, at.rsrc_file + 14, 0xFFFF);
                                        }},
                                 Damage{"TypeEntryPointsBackAtTheRoot",
                                        [](Bytes& b, const Layout& at) {
                                          // Every entry of the root names the root itself as its
                                          // subdirectory.
                                          const size_t n =
                                              b[at.rsrc_file + 12] + b[at.rsrc_file + 14];
                                          for (size_t i = 0; i < n; ++i)
                                            Put32(b, at.rsrc_file + 20 + 8 * i, 0x80000000);
                                        }},
                                 Damage{"VersionDataOutsideTheSection",
                                        [](Bytes& b, const Layout& at) {
                                          // The data entry of the version resource: its address
                                          // moves past the section.
                                          const uint32_t blockRva =
                                              kRoot +
                                              static_cast<uint32_t>(at.block - at.rsrc_file);
                                          for (size_t p = at.rsrc_file; p + 4 <= at.block; p += 4)
                                            if (Le32(b, p) == blockRva) Put32(b, p, 0x00F00000);
                                        }},
                                 Damage{"VersionBlockLongerThanItsData",
                                        [](Bytes& b, const Layout& at) {
                                          Put16(b, at.block, 0xFFFF);
                                        }},
                                 Damage{"VersionBlockShorterThanItsHeader",
                                        [](Bytes& b, const Layout& at) { Put16(b, at.block, 4); }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PeVersion, DamagedInnerBlocksKeepWhatIsReadable) {
  Bytes b = Load("version_fixture.exe");
  const Layout at(b);
  Bytes block(b.begin() + static_cast<long>(at.block), b.begin() + static_cast<long>(at.block_end));

  // A wrong signature loses the fixed block, not the strings.
  Bytes badSignature = block;
  badSignature[40] ^= 0xFF;
  auto info = ParseVersionResource(badSignature);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->file_version);
  EXPECT_EQ(info->Find("040904E4", "ProductName"), "Fixture");

  // A key that runs to the end of the data without its null is no block at all.
  Bytes noTerminator(block.begin(), block.begin() + 20);
  Put16(noTerminator, 0, 20);
  EXPECT_FALSE(ParseVersionResource(noTerminator));

  // A child claiming zero length ends the walk instead of looping on it.
  Bytes zeroChild = block;
  Put16(zeroChild, 92, 0);  // StringFileInfo's length (right after the 52-byte fixed block)
  info = ParseVersionResource(zeroChild);
  ASSERT_TRUE(info && info->file_version);
  EXPECT_TRUE(info->string_tables.empty());
}

// Random byte damage over the version block and the resource tree: every answer is either a
// parse or none, never a crash or a read outside the buffer (the sanitizer build checks that).
TEST(PeVersion, RandomDamageNeverReadsOutOfBounds) {
  const Bytes full = Load("version_fixture.exe");
  const Layout at(full);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<size_t> where(at.rsrc_file, at.block_end - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes b = full;
    for (int k = 0; k < 1 + round % 4; ++k) b[where(rng)] = static_cast<uint8_t>(byte(rng));
    if (const auto info = ReadVersionInfo(b)) {
      ++parsed;
      for (const auto& table : info->string_tables)
        for (const auto& [key, value] : table.strings) EXPECT_LE(value.size(), 4u * 0xFFFF);
    }
  }
  EXPECT_GT(parsed, 0);  // most single hits land in text and leave a readable resource
}

TEST(PeVersion, TranslationCodesAndLanguageNames) {
  EXPECT_EQ((Translation{0x0409, 0x04E4}.Code()), "040904E4");
  EXPECT_EQ((Translation{0xABCD, 0x00EF}.Code()), "ABCD00EF");
  const std::pair<uint16_t, const char*> names[] = {
      {0x0409, "English (United States)"},
      {0x1C09, "English (South Africa)"},
      {0x0436, "Afrikaans (South Africa)"},
      {0x0000, "Language Neutral"},
      // Beyond the few common ones: every identifier Windows knows has its name.
      {0x0427, "Lithuanian (Lithuania)"},
      {0x041A, "Croatian (Croatia)"},
      {0x281A, "Serbian (Cyrillic, Serbia)"},
      {0x5C0A, "Spanish (Cuba)"},
      {0x3C0C, "French (Haiti)"},
      {0x0492, "Central Kurdish (Iraq)"},
      {0x0452, "Welsh (United Kingdom)"},
      {0x0007, "German"},  // a language without a country
      {0x0014, "Norwegian"},
      {0x7777, "Unknown language"},
      {0x0C07 | 0xF000, "Unknown language"},  // a sublanguage German does not have
      {0x0099, "Unknown language"},           // a primary language Windows does not have
  };
  for (const auto& [id, name] : names) EXPECT_EQ(LanguageName(id), name) << std::hex << id;
}

// ---- which resource language is read ------------------------------------------------------

// version_languages.exe holds its version resource as language 0x0001 (1.1.1.1) and then 0x0009
// (2.2.2.2); the one read is the one Windows' loader takes for the user's language.
TEST(PeVersion, ResourceLanguageIsChosenAsWindowsLoadsIt) {
  const Bytes image = Load("version_languages.exe");
  struct Case {
    const char* what;
    std::optional<uint16_t> user;
    uint32_t ms;
    const char* code;
  } cases[] = {
      {"UsEnglishUserTakesEnglish", 0x0409, 0x00020002, "000904B0"},
      {"ArabicUserTakesArabic", 0x0401, 0x00010001, "000104B0"},
      {"GermanUserFallsBackToEnglish", 0x0407, 0x00020002, "000904B0"},
      {"NoUserLanguageTakesEnglish", std::nullopt, 0x00020002, "000904B0"},
  };
  for (const auto& c : cases) {
    const auto info = ReadVersionInfo(image, c.user);
    ASSERT_TRUE(info && info->file_version) << c.what;
    EXPECT_EQ(info->file_version->ms, c.ms) << c.what;
    ASSERT_EQ(info->translations.size(), 1u) << c.what;
    EXPECT_EQ(info->translations[0].Code(), c.code) << c.what;
  }

  // A neutral language beats the user's; with no language near any of the choices, the first.
  Bytes b = image;
  const Layout at(b);
  const auto names = [&] {
    // The language directory is the last of the three; its two entries end the tree's tables.
    std::vector<size_t> found;
    for (size_t p = at.rsrc_file; p + 8 <= b.size() && found.size() < 2; p += 4) {
      if (Le32(b, p) == 0x0001 && Le32(b, p + 8) == 0x0009) found = {p, p + 8};
    }
    return found;
  }();
  ASSERT_EQ(names.size(), 2u);
  Put32(b, names[1], 0x0000);  // the English copy becomes neutral
  EXPECT_EQ(ReadVersionInfo(b, 0x0401)->file_version->ms, 0x00020002u);
  Put32(b, names[0], 0x0007), Put32(b, names[1], 0x000C);  // German, then French
  EXPECT_EQ(ReadVersionInfo(b, 0x0411)->file_version->ms, 0x00010001u);
}

// ---- which translation is read ---------------------------------------------------------------

// ---- string values ---------------------------------------------------------------------------

Bytes Utf16z(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) b.push_back(c & 0xFF), b.push_back(c >> 8);
  b.push_back(0), b.push_back(0);
  return b;
}

// One version block laid out as resource compilers write it: length, value length, type, key,
// value and children, each 4-aligned.
Bytes VersionBlock(std::u16string_view key, const Bytes& value, uint16_t valueLength, uint16_t type,
                   const std::vector<Bytes>& children = {}) {
  Bytes b(6, 0);
  Put16(b, 2, valueLength);
  Put16(b, 4, type);
  const Bytes k = Utf16z(key);
  b.insert(b.end(), k.begin(), k.end());
  auto pad = [&b] { b.resize((b.size() + 3) & ~size_t{3}, 0); };
  if (!value.empty()) pad(), b.insert(b.end(), value.begin(), value.end());
  for (const auto& child : children) pad(), b.insert(b.end(), child.begin(), child.end());
  Put16(b, 0, static_cast<uint16_t>(b.size()));
  return b;
}

TEST(PeVersion, StringValuesAreTextToTheirFirstNullWhateverTheirType) {
  const std::u16string text = u"Fixture Works Ltd";
  const auto chars = static_cast<uint16_t>(text.size() + 1);
  const Bytes table = VersionBlock(
      u"040904B0", {}, 0, 1,
      {// Binary type, length in characters as some resource compilers store it.
       VersionBlock(u"CompanyName", Utf16z(text), chars, 0),
       // Binary type, length in bytes.
       VersionBlock(u"ProductName", Utf16z(text), static_cast<uint16_t>(2 * chars), 0),
       VersionBlock(u"FileDescription", Utf16z(text), chars, 1),
       // Text after a null is not part of the value.
       VersionBlock(u"Comments", Utf16z(std::u16string(u"kept") + u'\0' + u"dropped"), 13, 1)});
  const Bytes root = VersionBlock(u"VS_VERSION_INFO", {}, 0, 0,
                                  {VersionBlock(u"StringFileInfo", {}, 0, 1, {table})});
  const auto info = ParseVersionResource(root);
  ASSERT_TRUE(info);
  for (const char* key : {"CompanyName", "ProductName", "FileDescription"})
    EXPECT_EQ(info->Find("040904B0", key), "Fixture Works Ltd") << key;
  EXPECT_EQ(info->Find("040904B0", "Comments"), "kept");
}

}  // namespace
}  // namespace tessaly::pe
