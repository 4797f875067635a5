#pragma once

#include <cstddef>
#include <memory>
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
  // Hash and equality of keys without regard to ASCII letter case.
  struct KeyHash {
    size_t operator()(std::string_view key) const;
  };
  struct KeyEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  // The catalogue's bytes, which the lines and keys below view: one block instead of a string
  // per line (a start from a large catalogue spent much of its time allocating). Shared and
  // never changed, so that the views stay valid when the object is moved or copied.
  std::shared_ptr<const std::string> text_;
  // Sorted without regard to letter case; a line equal to one already held is dropped.
  std::vector<std::string_view> FNames;
  // Key -> index in FNames of the first line (in sorted order) with that key.
  std::unordered_map<std::string_view, size_t, KeyHash, KeyEqual> index_;
};

}  // namespace tessaly::character
