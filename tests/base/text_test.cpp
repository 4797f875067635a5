#include "base/text.h"

#include <gtest/gtest.h>

namespace tessaly::text {
namespace {

TEST(TextTest, RoundTripsEveryPlaneThroughUtf16) {
  const std::string samples[] = {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 5",
                                 "\xF0\x9F\x99\x82 ok"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s) << s;
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x99\x82").size(), 2u);  // a surrogate pair
}

TEST(TextTest, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},          // truncated sequence at the end
      {"\xC0\xAF", u"\uFFFD"},      // overlong encoding of '/'
      {"\xED\xA0\x80", u"\uFFFD"},  // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(TextTest, Utf16BytesInEitherOrder) {
  struct Case {
    std::string_view bytes;
    ByteOrder order;
    std::string_view utf8;
  } cases[] = {
      {std::string_view("A\0\xE9\0\xAC\x20", 6), ByteOrder::kLittleEndian, "A\xC3\xA9\xE2\x82\xAC"},
      {std::string_view("\0A\0\xE9\x20\xAC", 6), ByteOrder::kBigEndian, "A\xC3\xA9\xE2\x82\xAC"},
      // A surrogate pair; then a lone surrogate and half a unit.
      {std::string_view("\x3D\xD8\x00\xDE", 4), ByteOrder::kLittleEndian, "\xF0\x9F\x98\x80"},
      {std::string_view("\x00\xD8x", 3), ByteOrder::kLittleEndian, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16BytesToUtf8(c.bytes, c.order), c.utf8) << c.utf8;
}

TEST(TextTest, BytesWidenOneForOne) {
  EXPECT_EQ(BytesToUtf8(std::string("A\xE9\x00\xFF", 4)), std::string("A\xC3\xA9\0\xC3\xBF", 6));
}

TEST(TextTest, Windows1252BothWays) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(byte)), byte) << b;
  }
  EXPECT_EQ(Windows1252ToUtf8("\x80\x9F\xE9"), "\xE2\x82\xAC\xC5\xB8\xC3\xA9");
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");  // undefined in the code page
  // No byte for these: refused, not replaced by '?'.
  for (const char* text : {"\xCE\xA9", "a\xF0\x9F\x99\x82", "\xFF"})
    EXPECT_EQ(Utf8ToWindows1252(text), std::nullopt) << text;
}

TEST(TextTest, TrimTakesEveryByteUpToTheSpaceOffBothEnds) {
  EXPECT_EQ(TrimControls(" \t\r\n a b\x01\x1F "), "a b");
  EXPECT_EQ(TrimControls(" \t "), "");
  EXPECT_EQ(TrimControls(""), "");
  // Bytes of other characters are never taken for blanks.
  EXPECT_EQ(TrimControls("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
}

TEST(TextTest, NarrowTrimsTakeOnlyTheirOwnBlanks) {
  struct Case {
    std::string_view text, blanks, spaces;
  } cases[] = {
      {" \t a b \t ", "a b", "\t a b \t"},
      {"\r x \n", "\r x \n", "\r x \n"},  // line ends are no blanks here
      {" \t ", "", "\t"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.blanks) << c.text;
    EXPECT_EQ(TrimSpaces(c.text), c.spaces) << c.text;
  }
  EXPECT_EQ(Trim("\r\t key \r", " \t\r"), "key");
}

TEST(TextTest, AsciiCaseComparisons) {
  struct Case {
    std::string_view a, b;
    bool equal, startsWith, endsWith;
  } cases[] = {
      {"AmPm", "aMpM", true, true, true},
      {"am/pm", "AM", false, true, false},
      {"AM", "am/pm", false, false, false},  // a prefix longer than the text
      {"", "", true, true, true},
      {"x", "", false, true, true},
      {"Notes.TXT", ".txt", false, false, true},
      {"\xC3\xA9", "\xC3\x89", false, false, false},  // only a to z have capitals here
      {"[", "{", false, false, false},                // 0x5B and 0x7B are no letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(StartsWithIgnoringAsciiCase(c.a, c.b), c.startsWith) << c.a << " / " << c.b;
    EXPECT_EQ(EndsWithIgnoringAsciiCase(c.a, c.b), c.endsWith) << c.a << " / " << c.b;
  }
  EXPECT_EQ(UpperAscii('q'), 'Q');
  EXPECT_EQ(UpperAscii('@'), '@');
  EXPECT_EQ(UpperAscii("h\xC3\xa9llo"), "H\xC3\xa9LLO");
  EXPECT_EQ(LowerAscii('Q'), 'q');
  EXPECT_EQ(LowerAscii('@'), '@');
  EXPECT_EQ(LowerAscii("H\xC3\x89LLO[Z]"), "h\xC3\x89llo[z]");
}

}  // namespace
}  // namespace tessaly::text
