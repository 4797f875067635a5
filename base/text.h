#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Text is UTF-8 std::string throughout; where a count of characters or a character's low byte
// matters, these conversions to and from UTF-16 code units are the one place that does it.
namespace tessaly::text {

// Malformed UTF-8 becomes U+FFFD for each bad byte.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-16 stored as bytes, each unit's least significant byte first or last. An odd last byte is
// half a unit and dropped; unpaired surrogates become U+FFFD.
enum class ByteOrder { kLittleEndian, kBigEndian };
std::string Utf16BytesToUtf8(std::string_view bytes, ByteOrder order);

// Byte for character: each byte b becomes the code point b (no code page involved).
std::string BytesToUtf8(std::string_view bytes);

// Windows-1252, the 8-bit form of names in files that move between Windows and other systems.
// The five bytes the code page leaves undefined stand for the C1 controls of the same number, as
// Windows reads them, so every byte has a character and back.
std::string Windows1252ToUtf8(std::string_view bytes);
// Empty when a character has no Windows-1252 byte: such text is refused, never replaced.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// No byte of 0x80 or above: the same text in UTF-8 and in every 8-bit code page.
bool IsAscii(std::string_view text);

// Appends one code point (invalid ones as U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

// Blanks and control characters (every byte up to the space) off both ends.
std::string_view TrimControls(std::string_view text);
// The narrower trims that some formats keep: every byte of `blanks` off both ends.
std::string_view Trim(std::string_view text, std::string_view blanks);
// Spaces and tabs, the blanks around keys and values of INI-like lines.
inline std::string_view TrimBlanks(std::string_view text) {
  return Trim(text, " \t");
}
// Spaces only: a tab is kept, as the fields that use it do.
inline std::string_view TrimSpaces(std::string_view text) {
  return Trim(text, " ");
}

// Only the letters a to z change; every other byte stays as it is.
std::string UpperAscii(std::string_view text);
constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Only the letters A to Z change; every other byte stays as it is.
std::string LowerAscii(std::string_view text);
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Equal, starting with `prefix` or ending with `suffix`, when the letters a to z match their
// capitals.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// Equal without regard to case as Windows compares file, section and key names: capitals of the
// Latin, Greek and Cyrillic scripts match their small letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Paths from and to UTF-8 text, whatever the system's own narrow encoding is (on Windows a
// plain std::string path would be taken in the ANSI code page).
std::filesystem::path Utf8ToPath(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace tessaly::text
