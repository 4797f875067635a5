#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tessaly {

// Turns a line of text into a printable single-line cipher text and back. A cipher text is
//   "*VDC", a decoy letter, a salt letter, two hex digits per plain character, a two-digit
//   checksum (sum of the plain low bytes), "*"
// so it is 2N + 9 characters long for N plain characters and survives any 8-bit text file. Hex
// letters, the decoy and the salt are drawn at random, so the same text enciphers differently
// each time. Only the low byte of each UTF-16 code unit of the text and of the key takes part.
//
// Deciphering never fails: anything that is not a valid cipher text for this key comes back as
// random printable noise. One instance serves one caller at a time.
class TTextCipher {
 public:
  // An empty key selects the default key (see key_settings.h).
  explicit TTextCipher(std::string_view AEncryptKey = {});

  const std::string& EncryptKey() const { return FKey; }
  void SetEncryptKey(std::string_view value);

  // Writing the plain text enciphers it into AsCipher.
  const std::string& AsText() const { return FAsText; }
  void SetAsText(std::string_view value);

  // Writing a cipher text deciphers it into AsText (or noise). Characters that cannot occur in
  // a cipher text (blanks, line breaks, punctuation, anything above U+00FF) are dropped first.
  const std::string& AsCipher() const { return FAsCipher; }
  void SetAsCipher(std::string_view value);

  // At least 9 characters, beginning with exactly "*VDC" and ending with "*"; nothing else is
  // looked at, so surrounding blanks or a line end make it false.
  static bool IsCipher(std::string_view AText);

  // Deciphers a cipher text, enciphers anything else; the result also stays in the properties.
  std::string Encode(std::string_view AText);

 private:
  std::string NoiseText();
  char RandomLetter();
  void AppendHexByte(std::string& out, std::uint8_t value);

  int FKeyLen = 0;
  std::string FAsText;
  std::string FAsCipher;
  std::string FKey;
  std::u16string key_units_;  // FKey as UTF-16 code units, the form the cipher works on
  std::string default_key_;
  // Per instance rather than process-wide, so ciphers on different threads never share state.
  std::mt19937 random_;
};

}  // namespace tessaly
