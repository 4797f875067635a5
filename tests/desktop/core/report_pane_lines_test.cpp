/*
 * Checks the store of lines behind the report pane. Appended texts are split at each line break
 * and kept; TakeUnshown hands over the lines not yet taken, while WholeText gives every line since
 * the last Clear, taken or not. Clear also forgets that anything was shown.
 */
#include "app/desktop/core/report_pane_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::app {
namespace {

TEST(ReportPaneLines, EveryKindOfLineBreakStartsALine) {
  struct Case {
    const char* name;
    std::vector<std::string> appended;
    std::string whole;
  } cases[] = {
      {"nothing", {}, ""},
      {"an empty text is an empty line", {""}, "\r\n"},
      {"CR LF, CR and LF", {"a\r\nb\rc\nd"}, "a\r\nb\r\nc\r\nd\r\n"},
      {"CR then LF apart are two breaks", {"a\n\rb"}, "a\r\n\r\nb\r\n"},
      {"a trailing break ends in an empty line", {"a\r\n"}, "a\r\n\r\n"},
      {"texts one after another", {"one", "", "two"}, "one\r\n\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportPaneLines lines;
    for (const std::string& text : c.appended) lines.Append(text);
    EXPECT_EQ(lines.WholeText(), c.whole);
  }
}

// The control gets each line once, in order, and knows when a line must go on a line of its own.
TEST(ReportPaneLines, UnshownLinesGoToTheControlOnce) {
  ReportPaneLines lines;
  EXPECT_FALSE(lines.HasUnshown());
  lines.Append("");
  lines.Append("first\nsecond");
  EXPECT_FALSE(lines.AnyShown());
  // The separator goes between lines, not after the last; the leading one here follows the empty
  // first line.
  EXPECT_EQ(lines.TakeUnshown("\r\n"), "\r\nfirst\r\nsecond");
  EXPECT_TRUE(lines.AnyShown());
  EXPECT_FALSE(lines.HasUnshown());
  EXPECT_EQ(lines.TakeUnshown("\r\n"), "");

  lines.Append("third");
  // No separator comes first although lines were shown before; AnyShown tells the caller that one
  // is needed.
  EXPECT_EQ(lines.TakeUnshown("\n"), "third");
  EXPECT_EQ(lines.WholeText(), "\r\nfirst\r\nsecond\r\nthird\r\n") << "shown lines stay whole";
  EXPECT_EQ(lines.Count(), 4u);

  lines.Clear();
  EXPECT_FALSE(lines.AnyShown());
  EXPECT_EQ(lines.WholeText(), "");
  lines.Append("after");
  EXPECT_EQ(lines.TakeUnshown("\n"), "after");
}

}  // namespace
}  // namespace tessaly::app
