#include "app/session/report_line.h"

#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

TEST(ReportLineTest, ControlCharactersAndLineSeparatorsAreShownEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"    _Vessa : Vessa - Blademaster", "    _Vessa : Vessa - Blademaster"},
      {"", ""},
      {"a\r\nb", "a\\r\\nb"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0bell\a", 9) + "esc\x1b" + "del\x7f", "nul\\x00bell\\x07esc\\x1Bdel\\x7F"},
      // U+0085 (next line), U+2028 and U+2029 break lines in some viewers.
      {"a\xC2\x85"
       "b\xE2\x80\xA8"
       "c\xE2\x80\xA9"
       "d",
       "a\\u0085b\\u2028c\\u2029d"},
      // Other text stays as it is: accents, other U+20xx, backslashes, bytes that are not UTF-8.
      {"Zo\xC3\xAB \xE2\x80\x94 C:\\Users\\x", "Zo\xC3\xAB \xE2\x80\x94 C:\\Users\\x"},
      {"\xE9t\xE9 \xC2", "\xE9t\xE9 \xC2"},
      {"cut \xE2\x80", "cut \xE2\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportLine(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace tessaly::app
