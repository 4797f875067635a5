/*
 * Checks the conversions between UTF-8, UTF-16 and single bytes, including malformed input.
 */
#include "library/core/text.h"

#include <gtest/gtest.h>

namespace tessaly::text {
namespace {

TEST(TextTest, RoundTripsEveryPlaneThroughUtf16) {
  const std::string samples[] = {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x99\x82 ok"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s) << s;
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x99\x82").size(), 2u);  // a surrogate pair
}

TEST(TextTest, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                  // truncated sequence at the end
      {"\xC0\xAF", u"\uFFFD"},              // overlong encoding of '/'
      {"\xED\xA0\x80", u"\uFFFD"},          // encoded surrogate
  };
  // One replacement stands for a whole bad sequence here: the three bytes ED A0 80 give a single
  // U+FFFD.
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(TextTest, BytesWidenOneForOne) {
  // The explicit length keeps the zero byte. E9 and FF each grow to two bytes, so four become six.
  EXPECT_EQ(BytesToUtf8(std::string("A\xE9\x00\xFF", 4)), std::string("A\xC3\xA9\0\xC3\xBF", 6));
}

}  // namespace
}  // namespace tessaly::text
