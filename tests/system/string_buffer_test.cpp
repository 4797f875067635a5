#include "library/system/string_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/errors.h"

namespace tessaly {
namespace {

using Type = TStringBuffer::TBufferType;

std::vector<uint8_t> Bytes(const TStringBuffer& b) {
  return std::vector<uint8_t>(b.Address(), b.Address() + b.BufferSize());
}

TEST(StringBufferTest, TextBufferHoldsUtf16UnitsAndOneZero) {
  struct Case {
    std::string text;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"Ab", u"Ab"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xF0\x9F\x99\x82", u"\xD83D\xDE42"},  // a surrogate pair counts as two characters
  };
  for (const auto& c : cases) {
    TStringBuffer b(c.text);
    EXPECT_EQ(b.BufferType(), Type::btUnicode);
    ASSERT_EQ(b.BufferSize(), static_cast<int32_t>(2 * c.units.size() + 2)) << c.text;
    std::u16string stored(c.units.size() + 1, u'x');
    std::memcpy(stored.data(), b.Address(), b.BufferSize());
    EXPECT_EQ(stored, c.units + u'\0') << c.text;
    EXPECT_EQ(b.ToString(), c.text);
    EXPECT_EQ(b.BufferAsUni(), c.text);
  }
}

TEST(StringBufferTest, SizedBuffersAreZeroFilledAndUnicodeSizesEven) {
  struct Case {
    int32_t requested;
    Type type;
    int32_t size;
  } cases[] = {
      {7, Type::btUnicode, 8}, {7, Type::btAnsi, 7},    {8, Type::btUnicode, 8},
      {0, Type::btAnsi, 0},    {1, Type::btUnicode, 2},
  };
  for (const auto& c : cases) {
    TStringBuffer b(c.requested, c.type);
    EXPECT_EQ(b.BufferSize(), c.size) << c.requested;
    EXPECT_EQ(Bytes(b), std::vector<uint8_t>(c.size, 0)) << c.requested;
    EXPECT_EQ(b.ToString(), "");
  }
  EXPECT_THROW(TStringBuffer(-1, Type::btAnsi), std::bad_alloc);
}

TEST(StringBufferTest, AnsiBufferReadsBytesUpToTheFirstZero) {
  TStringBuffer b(4, Type::btAnsi);
  const uint8_t data[] = {0x41, 0xE9, 0x00, 0x42};
  b.Assign(data);
  EXPECT_EQ(b.ToString(), "A\xC3\xA9");
  EXPECT_EQ(b.BufferAsAnsi(), "A\xE9");

  // With no zero at all, every byte counts and nothing past the block is read.
  b.FillBytes(0xFF);
  EXPECT_EQ(b.BufferAsAnsi(), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(b.ToString(), "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF");
}

TEST(StringBufferTest, UnicodeBufferReadsUnitsUpToTheFirstZero) {
  TStringBuffer b(8, Type::btUnicode);
  const char16_t units[] = {u'A', 0x20AC, 0, u'B'};
  b.Assign(units);
  EXPECT_EQ(b.ToString(), "A\xE2\x82\xAC");
  EXPECT_EQ(b.BufferAsAnsi(), "A\xAC");  // the euro sign's low byte

  b.FillWords(0x0142);  // full of non-zero units
  EXPECT_EQ(b.ToString(), "\xC5\x82\xC5\x82\xC5\x82\xC5\x82");
  EXPECT_EQ(b.BufferAsAnsi(), "BBBB");

  // SetByte zero-terminates data received into the buffer.
  b.SetByte(4, 0);
  b.SetByte(5, 0);
  EXPECT_EQ(b.BufferAsAnsi(), "BB");
}

TEST(StringBufferTest, FillWordsRefusesAnOddSizeAndChangesNothing) {
  TStringBuffer b(3, Type::btAnsi);
  b.FillBytes(0x11);
  try {
    b.FillWords(0x2222);
    FAIL() << "no exception";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Base64.FillWords() - Buffer is not a multiple of WORD.");
  }
  EXPECT_EQ(Bytes(b), std::vector<uint8_t>(3, 0x11));
}

TEST(StringBufferTest, SetByteOutsideTheBufferIsRefused) {
  TStringBuffer b(4, Type::btAnsi);
  for (int32_t index : {-1, 4}) EXPECT_THROW(b.SetByte(index, 1), std::out_of_range) << index;
  b.SetByte(3, 0x41);
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0, 0, 0, 0x41}));
}

TEST(StringBufferTest, AnsiAndUnicodeConvertByteForCharacter) {
  EXPECT_EQ(AnsiAsUni(""), "");
  EXPECT_EQ(UniAsAnsi(""), "");
  EXPECT_EQ(AnsiAsUni("\xE9"), "\xC3\xA9");
  EXPECT_EQ(AnsiAsUni(std::string("a\0\x80", 3)), std::string("a\0\xC2\x80", 4));
  EXPECT_EQ(UniAsAnsi("\xC3\xA9"), "\xE9");
  EXPECT_EQ(UniAsAnsi("\xE2\x82\xAC"), "\xAC");  // U+20AC keeps its low byte only
  for (int c = 0; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    EXPECT_EQ(UniAsAnsi(AnsiAsUni(byte)), byte) << c;
  }
}

}  // namespace
}  // namespace tessaly
