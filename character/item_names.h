#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessaly::character {

// The catalogue text compiled into the program: one "record path=display name" per line.
std::string_view ItemCatalogueText();

// Maps a game item record path to its display name.
class TItemNames {
 public:
  // Builds from the compiled-in catalogue.
  TItemNames();
  // Builds from the given catalogue text (lines split at CR, LF or CRLF).
  explicit TItemNames(std::string_view catalogueText);

  // The display name, or AItemTag itself when the catalogue has none (or an empty one).
  std::string GetDesc(const std::string& AItemTag) const;

  size_t Count() const { return FNames.size(); }

 private:
  // Sorted without regard to letter case; a line equal to one already held is dropped.
  std::vector<std::string> FNames;
  // Upper-cased key -> index in FNames of the first line (in sorted order) with that key.
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace tessaly::character
