#include "character/item_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/text.h"

namespace tessaly::character {
namespace {

// Catalogue paths and names are ASCII; folding ASCII letters is the whole of their case rules.
using text::UpperAscii;

// As UpperAscii(a) < UpperAscii(b), without making the upper-cased copies (a start from a large
// catalogue spends most of its time in this comparison).
// Where a and b first differ in their first n bytes, at most 7 bytes early: the words they share
// exactly are passed eight bytes a step (a catalogue's lines share long paths).
size_t PastSharedWords(std::string_view a, std::string_view b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  return i;
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = PastSharedWords(a, b, n); i < n; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

size_t TItemNames::KeyHash::operator()(std::string_view key) const {
  // Clearing bit 5 of every byte maps both cases of a letter to one value; other bytes change
  // too, but keys equal without regard to case still hash alike, which is all a hash needs.
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull;
  size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, key.data() + at, 8);
    hash = (hash ^ (word & 0xDFDFDFDFDFDFDFDFull)) * kPrime;
    hash ^= hash >> 29;
  }
  for (; at < key.size(); ++at)
    hash = (hash ^ (static_cast<unsigned char>(key[at]) & 0xDFu)) * kPrime;
  return static_cast<size_t>(hash);
}

bool TItemNames::KeyEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = PastSharedWords(a, b, a.size()); i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

TItemNames::TItemNames() : TItemNames(ItemCatalogueText()) {}

TItemNames::TItemNames(std::string_view catalogueText)
    : text_(std::make_shared<const std::string>(catalogueText)) {
  const std::string_view text = *text_;
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FNames.reserve(lines);
  index_.reserve(lines);
  size_t start = 0;
  while (start <= text.size()) {
    // The next LF, then a CR before it (find_first_of would call memchr once a character).
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (const auto* cr = static_cast<const char*>(
            std::memchr(text.data() + start, '\r', end - start)))
      end = static_cast<size_t>(cr - text.data());
    // A text ending in a line break has no further line after it.
    if (end > start || end < text.size()) FNames.push_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  // A catalogue the game's files gave comes sorted: checking is one pass, sorting many.
  if (!std::is_sorted(FNames.begin(), FNames.end(), LessIgnoringCase))
    std::stable_sort(FNames.begin(), FNames.end(), LessIgnoringCase);
  FNames.erase(std::unique(FNames.begin(), FNames.end(), KeyEqual()), FNames.end());
  for (size_t i = 0; i < FNames.size(); ++i) {
    const auto eq = FNames[i].find('=');
    if (eq != std::string_view::npos) index_.try_emplace(FNames[i].substr(0, eq), i);
  }
}

std::string TItemNames::GetDesc(const std::string& AItemTag) const {
  const auto it = index_.find(AItemTag);
  if (it == index_.end()) return AItemTag;
  const std::string_view name = FNames[it->second].substr(AItemTag.size() + 1);
  return name.empty() ? AItemTag : std::string(name);
}

}  // namespace tessaly::character
