#include "library/widgets/log_search.h"

#include <algorithm>

namespace tessaly {

std::u16string UpperAscii(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

bool TLogSearch::Start(std::u16string_view text, int selStart, bool searchDown) {
  FCurrIndex = selStart + 1;
  FFindText = UpperAscii(std::u16string(text));
  FFindReverse.assign(FFindText.rbegin(), FFindText.rend());
  return selStart >= static_cast<int>(text.size()) ? false : searchDown;
}

std::optional<TLogSearch::Match> TLogSearch::FindNext(std::u16string_view term, bool searchDown) {
  if (term.empty()) return std::nullopt;
  std::u16string upper = UpperAscii(std::u16string(term));
  return searchDown ? FindDown(upper) : FindUp(std::move(upper));
}

std::optional<TLogSearch::Match> TLogSearch::FindDown(const std::u16string& term) {
  const int n = static_cast<int>(term.size());
  const size_t from = static_cast<size_t>(std::max(FCurrIndex - 1, 0));
  const size_t at = FFindText.find(term, from);
  if (at == std::u16string::npos) return std::nullopt;
  const int p = static_cast<int>(at) + 1;
  // One past the start, not past the end: an occurrence overlapping this one is found next.
  FCurrIndex = p + 1;
  return Match{p - 1, n};
}

// The nearest occurrence starting before FCurrIndex - 1 (the caret, or the start of the last one
// found). An occurrence at 0-based s lies in the reversed text at 0-based L - s - n, so
// s <= FCurrIndex - 2 means searching the reversed text from L - FCurrIndex - n + 2.
std::optional<TLogSearch::Match> TLogSearch::FindUp(std::u16string term) {
  const int n = static_cast<int>(term.size());
  const int L = static_cast<int>(FFindText.size());
  std::reverse(term.begin(), term.end());
  const int from = L - FCurrIndex - n + 2;
  if (from > L) return std::nullopt;
  const size_t at = FFindReverse.find(term, static_cast<size_t>(std::max(from, 0)));
  if (at == std::u16string::npos) return std::nullopt;
  const int q = static_cast<int>(at) + 1;
  FCurrIndex = L - q - n + 2;
  return Match{L - q - n + 1, n};
}

}  // namespace tessaly
