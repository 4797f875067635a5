#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Windows language identifiers (LANGIDs): their English names and the locale names that stand
// for them.
namespace tessaly::windows_language {

// The name Windows shows for a language identifier ("English (United States)" for 0x0409, "German"
// for the language-only 0x0007); "Unknown language" for an identifier Windows does not know.
std::string Name(uint16_t language);

// The identifier of a locale name as Windows ("de-DE") or POSIX ("de_DE.UTF-8") writes it; a bare
// language ("de") gives its default country. Empty for "C", "POSIX" and unknown names.
std::optional<uint16_t> FromLocaleName(std::string_view locale);

}  // namespace tessaly::windows_language
