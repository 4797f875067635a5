#include "app/session/report_line.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::app {
namespace {

TEST(ReportLineTest, OutsideTextCannotBreakFakeOrTurnALine) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"    _Vessa : Vessa - Blademaster", "    _Vessa : Vessa - Blademaster"},
      {"", ""},
      {"a\r\nb", "a\\r\\nb"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0bell\a", 9) + "esc\x1b" + "del\x7f", "nul\\x00bell\\x07esc\\x1Bdel\\x7F"},
      // The C1 controls, first to last.
      {"a\xC2\x80z\xC2\x9F", "a\\u0080z\\u009F"},
      // U+0085 (next line), U+2028 and U+2029 break lines in some viewers.
      {"a\xC2\x85"
       "b\xE2\x80\xA8"
       "c\xE2\x80\xA9"
       "d",
       "a\\u0085b\\u2028c\\u2029d"},
      // Bidirectional controls turn the rest of a line around ("_Ann OK" shown as "KO nnA_").
      {"\xE2\x80\xAE"
       "KO nnA_ \xE2\x80\xAA\xE2\x80\xAC\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F",
       "\\u202EKO nnA_ \\u202A\\u202C\\u2066\\u2069\\u200E\\u200F"},
      // Bytes that are not UTF-8, each on its own: Latin-1, a cut sequence, an overlong "/", a
      // surrogate, a stray continuation byte.
      {"\xE9t\xE9 \xC2", "\\xE9t\\xE9 \\xC2"},
      {"cut \xE2\x80", "cut \\xE2\\x80"},
      {"\xC0\xAF \xED\xA0\x80 \x80", "\\xC0\\xAF \\xED\\xA0\\x80 \\x80"},
      // Other text stays as it is: accents, other U+20xx, four-byte characters.
      {"Zo\xC3\xAB \xE2\x80\x94 \xF0\x9F\x97\xA1", "Zo\xC3\xAB \xE2\x80\x94 \xF0\x9F\x97\xA1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportLine(c.text, '/'), c.shown) << c.text;
    EXPECT_EQ(ReportLine(c.text, '\\'), c.shown) << c.text;
  }
}

// A folder named "\n" must not read like an escaped line end; on Windows, where "\" separates
// the names of every path and no name can hold one, it stays as it is.
TEST(ReportLineTest, BackslashIsEscapedUnlessItIsThePathDelimiter) {
  const std::string typed = "/home/p/saves\\n/main/";
  EXPECT_EQ(ReportLine(typed, '/'), "/home/p/saves\\\\n/main/");
  EXPECT_EQ(ReportLine("C:\\Users\\x\\", '\\'), "C:\\Users\\x\\");
  EXPECT_EQ(ReportLine("a\\\nb", '/'), "a\\\\\\nb");
}

// A Windows path named in a line keeps its backslashes single, as its delimiters; anywhere else
// a backslash still shows doubled where it is no delimiter.
TEST(ReportLineTest, WindowsPathsKeepTheirDelimiters) {
  const std::string winMain = "C:\\Games\\save\\main\\";
  const std::string typed = "/home/p/saves\\n/main/";
  struct Case {
    std::function<std::string(char delimiter)> line;
    std::string withSlash;      // where "/" is the delimiter
    std::string withBackslash;  // on Windows
  } cases[] = {
      {[&](char d) {
         return ReportLine({"in ", ReportPiece::QuotedPath(winMain), " now"}, d);
       },
       "in \"" + winMain + "\" now", "in \"" + winMain + "\" now"},
      {[&](char d) {
         return ReportLine({"in ", ReportPiece::Path("d:\\saves/main")}, d);
       },
       "in d:\\saves/main", "in d:\\saves/main"},
      // A path with no drive letter is no Windows path: its backslash is part of a name.
      {[&](char d) { return ReportLine({ReportPiece::QuotedPath(typed)}, d); },
       "\"/home/p/saves\\\\n/main/\"", "\"" + typed + "\""},
      // Text is never taken for a path, whatever it looks like.
      {[&](char d) { return ReportLine({"C:\\x"}, d); }, "C:\\\\x", "C:\\x"},
      // An escape inside a Windows path would read as a delimiter and a name: with one, every
      // backslash in it is escaped.
      {[&](char d) { return ReportLine({ReportPiece::Path("C:\\a\nb\\")}, d); }, "C:\\\\a\\nb\\\\",
       "C:\\a\\nb\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line('/'), c.withSlash);
    EXPECT_EQ(c.line('\\'), c.withBackslash);
  }
}

}  // namespace
}  // namespace tessaly::app
