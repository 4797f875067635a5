#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// ASCII letters a-z become A-Z; every other character stays as it is.
std::u16string UpperAscii(std::u16string text);

// The log viewer's find command, toolkit-free: it works on a copy of the pane's text taken when
// the command starts, and ignores case for the ASCII letters only. Positions are 0-based UTF-16
// indices into the pane's text as the toolkit reports it.
class TLogSearch {
 public:
  struct Match {
    int start = 0;
    int length = 0;
    bool operator==(const Match&) const = default;
  };

  // Takes the text with the caret (the selection start) at `selStart`. Returns the direction
  // the find dialog shows from now on: a caret at or beyond the end turns the search upward,
  // anywhere else `searchDown` stays.
  bool Start(std::u16string_view text, int selStart, bool searchDown);

  // The next occurrence of `term` in the given direction, to be selected; nothing when there is
  // none (the find dialog then closes).
  std::optional<Match> FindNext(std::u16string_view term, bool searchDown);

  // 1-based position the next search continues from.
  int CurrIndex() const { return FCurrIndex; }

 private:
  std::optional<Match> FindDown(const std::u16string& term);
  std::optional<Match> FindUp(std::u16string term);

  std::u16string FFindText;     // the text, upper-cased
  std::u16string FFindReverse;  // FFindText reversed
  int FCurrIndex = 1;
};

}  // namespace tessaly
