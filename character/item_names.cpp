#include "character/item_names.h"

#include <algorithm>

#include "base/text.h"

namespace tessaly::character {
namespace {

// Catalogue paths and names are ASCII; folding ASCII letters is the whole of their case rules.
using text::UpperAscii;

// As UpperAscii(a) < UpperAscii(b), without making the upper-cased copies (a start from a large
// catalogue spends most of its time in this comparison).
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

TItemNames::TItemNames() : TItemNames(ItemCatalogueText()) {}

TItemNames::TItemNames(std::string_view text) {
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FNames.reserve(lines);
  index_.reserve(lines);
  size_t start = 0;
  while (start <= text.size()) {
    // A plain loop: find_first_of calls memchr once for every character it passes.
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    // A text ending in a line break has no further line after it.
    if (end > start || end < text.size()) FNames.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  // A catalogue the game's files gave comes sorted: checking is one pass, sorting many.
  if (!std::is_sorted(FNames.begin(), FNames.end(), LessIgnoringCase))
    std::stable_sort(FNames.begin(), FNames.end(), LessIgnoringCase);
  FNames.erase(std::unique(FNames.begin(), FNames.end(),
                           [](const std::string& a, const std::string& b) {
                             return text::EqualIgnoringAsciiCase(a, b);
                           }),
               FNames.end());
  for (size_t i = 0; i < FNames.size(); ++i) {
    const auto eq = FNames[i].find('=');
    if (eq != std::string::npos) index_.try_emplace(UpperAscii(std::string_view(FNames[i]).substr(0, eq)), i);
  }
}

std::string TItemNames::GetDesc(const std::string& AItemTag) const {
  const auto it = index_.find(UpperAscii(AItemTag));
  if (it == index_.end()) return AItemTag;
  const std::string& line = FNames[it->second];
  std::string name = line.substr(AItemTag.size() + 1);
  return name.empty() ? AItemTag : name;
}

}  // namespace tessaly::character
