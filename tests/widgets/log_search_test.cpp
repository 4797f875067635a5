#include "library/widgets/log_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tessaly {
namespace {

// One find command followed by Find Next until nothing more is found.
struct SearchCase {
  const char* name;
  std::u16string text;
  std::u16string term;
  int caret;  // -1: the end of the text
  bool down;  // the dialog's direction before the find command
  std::vector<int> starts;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

class SearchSequence : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchSequence, SelectsEachOccurrenceThenEnds) {
  const SearchCase& c = GetParam();
  TLogSearch search;
  const int caret = c.caret < 0 ? static_cast<int>(c.text.size()) : c.caret;
  const bool down = search.Start(c.text, caret, c.down);
  for (int start : c.starts) {
    const auto match = search.FindNext(c.term, down);
    ASSERT_TRUE(match.has_value()) << "expected an occurrence at " << start;
    EXPECT_EQ(*match, (TLogSearch::Match{start, static_cast<int>(c.term.size())}));
  }
  EXPECT_FALSE(search.FindNext(c.term, down).has_value());
}

const std::u16string kTwice = u"alpha Beta\r\ngamma beta delta";

INSTANTIATE_TEST_SUITE_P(
    LogSearch, SearchSequence,
    ::testing::Values(
        SearchCase{"DownFromTheStart", kTwice, u"BETA", 0, true, {6, 18}},
        SearchCase{"CaretAtTheEndTurnsTheSearchUp", kTwice, u"beta", -1, true, {18, 6}},
        SearchCase{"CaretBeyondTheEndTurnsTheSearchUp", kTwice, u"beta", 40, true, {18, 6}},
        SearchCase{"DownFindsOverlapping", u"aaa", u"aa", 0, true, {0, 1}},
        SearchCase{"UpFindsOverlapping", u"aaa", u"aa", -1, true, {1, 0}},
        SearchCase{
            "DownIncludesAnOccurrenceAtTheCaret", u"one two one two one", u"one", 8, true, {8, 16}},
        SearchCase{"UpFindsOnlyEarlierOnes", u"one two one two one", u"one", 8, false, {0}},
        SearchCase{"UpTakesAnOccurrenceHoldingTheCaret", u"one two one", u"one", 9, false, {8, 0}},
        SearchCase{"AccentedLettersKeepTheirCase",
                   u"\u00e9t\u00e9 \u00c9T\u00c9",
                   u"\u00e9t\u00e9",
                   0,
                   true,
                   {0}},
        SearchCase{"AccentedCapitalMatchesItself",
                   u"\u00e9t\u00e9 \u00c9T\u00c9",
                   u"\u00c9t\u00c9",
                   0,
                   true,
                   {4}},
        SearchCase{
            "NoPlainLetterForAnAccentedOne", u"\u00e9t\u00e9 \u00c9T\u00c9", u"ETE", 0, true, {}},
        SearchCase{"TermLongerThanTheText", u"ab", u"abc", 0, true, {}},
        SearchCase{"TermLongerThanTheTextUp", u"ab", u"abc", -1, true, {}},
        SearchCase{"EmptyTermFindsNothing", u"abc", u"", 0, true, {}}),
    [](const auto& info) { return info.param.name; });

TEST(LogSearch, CaretInsideTheTextKeepsTheDirection) {
  TLogSearch search;
  EXPECT_TRUE(search.Start(u"some text", 4, true));
  EXPECT_EQ(search.CurrIndex(), 5);
  EXPECT_FALSE(search.Start(u"some text", 0, false));
  EXPECT_FALSE(search.Start(u"", 0, true));
}

// After an upward find, a downward one starts at the selected occurrence and selects it again.
TEST(LogSearch, DownAfterUpSelectsTheSameOccurrenceFirst) {
  TLogSearch search;
  const std::u16string text = u"x beta y beta z";
  ASSERT_FALSE(search.Start(text, static_cast<int>(text.size()), true));
  EXPECT_EQ(search.FindNext(u"beta", false), (TLogSearch::Match{9, 4}));
  EXPECT_EQ(search.FindNext(u"beta", true), (TLogSearch::Match{9, 4}));
  EXPECT_FALSE(search.FindNext(u"beta", true).has_value());
  // Nothing found leaves the position where it was: up from there meets the same one again.
  EXPECT_EQ(search.FindNext(u"beta", false), (TLogSearch::Match{9, 4}));
  EXPECT_EQ(search.FindNext(u"beta", false), (TLogSearch::Match{2, 4}));
}

// The search runs over the text the find command was started with.
TEST(LogSearch, SearchesTheTextOfTheFindCommand) {
  TLogSearch search;
  std::u16string text = u"first line";
  search.Start(text, 0, true);
  text = u"needle first line";
  EXPECT_FALSE(search.FindNext(u"needle", true).has_value());
  search.Start(text, 0, true);
  EXPECT_EQ(search.FindNext(u"NEEDLE", true), (TLogSearch::Match{0, 6}));
}

TEST(LogSearch, UpperAsciiChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii(u"azAZ09 \u00e9\u00c9\u00df\u00b5{}`@["),
            u"AZAZ09 \u00e9\u00c9\u00df\u00b5{}`@[");
}

}  // namespace
}  // namespace tessaly
