#include "library/logging/text_cipher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "base/text.h"
#include "library/logging/key_settings.h"
#include "tests/support/environment.h"

namespace tessaly {
namespace {

constexpr const char* kKey = "Pass phrase 42";

bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Checks every rule of the cipher text layout.
void ExpectLayout(const std::string& cipher, std::size_t plainUnits) {
  ASSERT_EQ(cipher.size(), 2 * plainUnits + 9) << cipher;
  EXPECT_EQ(cipher.substr(0, 4), "*VDC");
  EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(cipher[4]))) << "decoy " << cipher[4];
  EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(cipher[5]))) << "salt " << cipher[5];
  for (std::size_t i = 6; i < cipher.size() - 1; ++i) EXPECT_TRUE(IsHexDigit(cipher[i])) << i;
  EXPECT_EQ(cipher.back(), '*');
}

// Undoes the cipher by hand from the layout, so the test does not depend on the decoder.
std::string DecipherByHand(const std::string& cipher, const std::string& key) {
  const auto salt = static_cast<unsigned char>(cipher[5]);
  std::string plainBytes;
  const std::size_t count = (cipher.size() - 9) / 2;
  for (std::size_t j = 0; j < count; ++j) {
    const int pair = std::stoi(cipher.substr(6 + 2 * j, 2), nullptr, 16);
    plainBytes += static_cast<char>(pair ^ salt ^ static_cast<unsigned char>(key[j % key.size()]));
  }
  return plainBytes;
}

TEST(TextCipherTest, LayoutMatchesThePlainTextAndKey) {
  TTextCipher cipher(kKey);
  const std::string plain = "2024/03/05 07:08:09 - Hello, world";
  const std::string out = cipher.Encode(plain);
  ExpectLayout(out, plain.size());
  EXPECT_EQ(DecipherByHand(out, kKey), plain);
  unsigned sum = 0;
  for (const unsigned char c : plain) sum += c;
  EXPECT_EQ(std::stoi(out.substr(out.size() - 3, 2), nullptr, 16), static_cast<int>(sum % 256));
  EXPECT_EQ(cipher.AsText(), plain);
  EXPECT_EQ(cipher.AsCipher(), out);
}

TEST(TextCipherTest, EmptyTextEnciphersToNineCharacters) {
  TTextCipher cipher(kKey);
  const std::string out = cipher.Encode("");
  // std::regex: GoogleTest's own regular expressions on Windows know no brackets.
  EXPECT_TRUE(std::regex_match(out, std::regex(R"(\*VDC[a-zA-Z]{2}00\*)"))) << out;
  TTextCipher other(kKey);
  other.SetAsText("ignored");
  EXPECT_EQ(other.Encode(out), "");
}

TEST(TextCipherTest, RoundTripsWhatEightBitsCanHold) {
  const std::string cases[] = {
      "",
      "x",
      "Line with\r\nbreaks\tand tabs",
      "Caf\xC3\xA9 \xC3\xBF",  // U+00E9, U+00FF survive unchanged
      std::string("nul\0inside", 10),
      "*VDC looks like a marker but no end",
  };
  for (const auto& plain : cases) {
    TTextCipher writer(kKey);
    TTextCipher reader(kKey);
    const std::string cipherText = writer.Encode(plain);
    ExpectLayout(cipherText, text::Utf8ToUtf16(plain).size());
    EXPECT_EQ(reader.Encode(cipherText), plain) << plain;
  }
}

TEST(TextCipherTest, CharactersAboveU00FFComeBackAsTheirLowByte) {
  TTextCipher cipher(kKey);
  // U+0141 (low byte 0x41 'A'), U+20AC (0xAC), and U+1F642 as the surrogates D83D DE42.
  const std::string cipherText = cipher.Encode("\xC5\x81\xE2\x82\xAC\xF0\x9F\x99\x82");
  ExpectLayout(cipherText, 4);
  EXPECT_EQ(TTextCipher(kKey).Encode(cipherText), "A\xC2\xAC\x3D\x42");
}

TEST(TextCipherTest, SameTextTwiceGivesDifferentCipherTextsThatAgree) {
  TTextCipher cipher(kKey);
  const std::string plain = "the same line of text, long enough to vary";
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) seen.insert(cipher.Encode(plain));
  EXPECT_GT(seen.size(), 1u);
  for (const auto& c : seen) EXPECT_EQ(TTextCipher(kKey).Encode(c), plain);
}

TEST(TextCipherTest, RandomCaseCoversBothCasesOfEveryLetterKind) {
  // Over many draws the decoy, the salt and the hex letters all show up in both cases.
  TTextCipher cipher(kKey);
  bool lowerDecoy = false, upperDecoy = false, lowerSalt = false, upperSalt = false;
  bool lowerHex = false, upperHex = false;
  for (int i = 0; i < 200; ++i) {
    const std::string c = cipher.Encode("\xC3\xBF\xC3\xBF\xC3\xBF");
    (std::islower(static_cast<unsigned char>(c[4])) ? lowerDecoy : upperDecoy) = true;
    (std::islower(static_cast<unsigned char>(c[5])) ? lowerSalt : upperSalt) = true;
    for (std::size_t j = 6; j < c.size() - 1; ++j) {
      if (c[j] >= 'a' && c[j] <= 'f') lowerHex = true;
      if (c[j] >= 'A' && c[j] <= 'F') upperHex = true;
    }
  }
  EXPECT_TRUE(lowerDecoy && upperDecoy && lowerSalt && upperSalt && lowerHex && upperHex);
}

TEST(TextCipherTest, FilteringDropsEverythingThatCannotBeCipherText) {
  TTextCipher cipher(kKey);
  const std::string plain = "filtered line";
  const std::string c = cipher.Encode(plain);
  const std::string noisy =
      " " + c.substr(0, 7) + "\r\n- \xC3\xA9\xE2\x82\xAC" + c.substr(7) + "\n";
  EXPECT_FALSE(TTextCipher::IsCipher(noisy));  // blanks and a line end around it
  TTextCipher reader(kKey);
  reader.SetAsCipher(noisy);
  EXPECT_EQ(reader.AsText(), plain);
  EXPECT_EQ(reader.AsCipher(), c);  // the filtered text is kept
  // Encode does not filter before asking IsCipher, so a trailing line end enciphers it instead.
  EXPECT_EQ(TTextCipher::IsCipher(reader.Encode(c + "\r\n")), true);
  EXPECT_EQ(reader.AsText(), c + "\r\n");
}

TEST(TextCipherTest, DecoyAndLetterCaseDoNotMatterButTheSaltDoes) {
  TTextCipher cipher(kKey);
  const std::string plain = "abcdefghij klmnop";
  const std::string c = cipher.Encode(plain);
  std::string changed = c;
  changed[4] = changed[4] == 'q' ? 'R' : 'q';
  for (std::size_t i = 6; i < changed.size() - 1; ++i) {
    if (std::isalpha(static_cast<unsigned char>(changed[i]))) {
      changed[i] = static_cast<char>(std::islower(static_cast<unsigned char>(changed[i]))
                                         ? std::toupper(changed[i])
                                         : std::tolower(changed[i]));
    }
  }
  EXPECT_EQ(TTextCipher(kKey).Encode(changed), plain);

  std::string salted = c;
  salted[5] = salted[5] == 'm' ? 'n' : 'm';
  EXPECT_NE(TTextCipher(kKey).Encode(salted), plain);
}

TEST(TextCipherTest, IsCipherLooksOnlyAtMarkerEndAndLength) {
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {"*VDCab00*", true},
      {"*VDCab0*", false},               // 8 characters
      {"*vdcab00*", false},              // marker is case-sensitive
      {"*VDCab00* ", false},             // trailing blank
      {" *VDCab00*", false},             // leading blank
      {"*VDC!!!!!*", true},              // nothing else is examined
      {"*VDC\xC3\xA9\xC3\xA9*", false},  // 9 bytes but 7 characters
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TTextCipher::IsCipher(c.text), c.expected) << c.text;
}

TEST(TextCipherTest, PlainTextThatLooksLikeCipherIsDeciphered) {
  TTextCipher cipher(kKey);
  const std::string result = cipher.Encode("*VDC plain words*");
  EXPECT_EQ(cipher.AsCipher(), "*VDCplainwords*");
  EXPECT_EQ(cipher.AsText(), result);
  EXPECT_NE(result, "*VDC plain words*");  // "ai" is no hex pair: noise
}

// Bad input of every kind deciphers to noise of the advertised shape, never a crash.
TEST(TextCipherTest, DamagedTruncatedForeignOrEmptyTextGivesNoise) {
  TTextCipher writer(kKey);
  const std::string plain = "a log line that will be damaged";
  const std::string good = writer.Encode(plain);
  std::string wrongPair = good;
  wrongPair[10] = 'z';
  std::string wrongSum = good;
  wrongSum[good.size() - 2] = wrongSum[good.size() - 2] == '0' ? '1' : '0';
  std::string starInPair = good;
  starInPair[7] = '*';
  const std::string cases[] = {
      "",
      "plain words",
      "*VDC",
      good.substr(0, good.size() - 5) + "*",  // truncated
      wrongPair,                              // not a hex digit
      wrongSum,                               // checksum mismatch
      starInPair,
      "*VDCxx*",                               // too short once filtered
      "*VDCab" + std::string(40, 'Z') + "*",   // foreign letters
      "\xE2\x80\x94\xF0\x9F\x99\x82\xFF\xFE",  // nothing survives filtering
      // "*VDCxA594913d2*" is "Hi!" under kKey; with its sixth hex digit lost, "59" "91" give
      // "H" and 0xB1, whose sum 0xF9 is not the checksum 0xD2.
      "*VDCxA59913d2*",
  };
  for (const auto& input : cases) {
    TTextCipher reader(kKey);
    reader.SetAsCipher(input);
    const std::size_t filtered = reader.AsCipher().size();
    const std::string& noise = reader.AsText();
    EXPECT_NE(noise, plain);
    EXPECT_GE(noise.size(), filtered / 4 + 2) << input;
    EXPECT_LE(noise.size(), (filtered == 0 ? 0 : filtered - 1) + filtered / 4 + 2) << input;
    for (const char c : noise) {
      EXPECT_GE(c, 32);
      EXPECT_LE(c, 121);
    }
  }
}

TEST(TextCipherTest, AnotherKeyGivesNoise) {
  const std::string plain = "secret line for the right key only";
  // A checksum can match by chance (1 in 256); over many texts almost all must fail.
  int matches = 0;
  for (int i = 0; i < 32; ++i) {
    TTextCipher writer(kKey);
    TTextCipher reader("another key");
    if (reader.Encode(writer.Encode(plain)) == plain) ++matches;
  }
  EXPECT_LT(matches, 4);
}

TEST(TextCipherTest, KeyCountsCodeUnitsAndUsesTheirLowBytes) {
  // U+0165 and U+0131 have the low bytes of "e" and "1".
  TTextCipher wide("\xC5\xA5\xC4\xB1");
  const std::string plain = "key characters above U+00FF";
  EXPECT_EQ(TTextCipher("e1").Encode(wide.Encode(plain)), plain);
  EXPECT_EQ(DecipherByHand(wide.AsCipher(), "e1"), plain);
}

// Cipher texts worked out by hand, so a slip in the key's bytes shows whatever the salt draws.
TEST(TextCipherTest, KnownCipherTextsDecipher) {
  struct Case {
    const char* key;
    const char* cipher;
    const char* plain;
  } cases[] = {
      // Key U+00E9 U+20AC: low bytes E9 and AC (not UTF-8's C3 A9, nor 0x80 as in Windows-1252).
      // Salt "A" is 0x41. 'H' 48^E9^41 = E0, 'i' 69^AC^41 = 84, '!' 21^E9^41 = 89 (the key wraps);
      // checksum 48+69+21 = D2.
      {"\xC3\xA9\xE2\x82\xAC", "*VDCxAe08489d2*", "Hi!"},
      // An even length: the one character between the last pair and the checksum is ignored.
      {"\xC3\xA9\xE2\x82\xAC", "*VDCxAe08489Zd2*", "Hi!"},
  };
  for (const auto& c : cases) EXPECT_EQ(TTextCipher(c.key).Encode(c.cipher), c.plain) << c.cipher;
}

TEST(TextCipherTest, EmptyKeySelectsTheDefaultKey) {
  testing::SetEnvironment(keys::kCipherKeyVariable, std::nullopt);
  TTextCipher cipher("");
  EXPECT_EQ(cipher.EncryptKey(), "Six gold Owls sang while a Daisy slept alone");
  cipher.SetEncryptKey("mine");
  EXPECT_EQ(cipher.EncryptKey(), "mine");
  cipher.SetEncryptKey("");
  EXPECT_EQ(cipher.EncryptKey(), "Six gold Owls sang while a Daisy slept alone");
  const std::string c = cipher.Encode("with the default");
  EXPECT_EQ(DecipherByHand(c, "Six gold Owls sang while a Daisy slept alone"), "with the default");
}

TEST(TextCipherTest, DefaultKeyComesFromTheEnvironmentWhenTheCipherIsMade) {
  testing::SetEnvironment(keys::kCipherKeyVariable, "site key");
  TTextCipher cipher;
  testing::SetEnvironment(keys::kCipherKeyVariable, std::nullopt);
  EXPECT_EQ(cipher.EncryptKey(), "site key");
  cipher.SetEncryptKey("other");
  cipher.SetEncryptKey("");
  EXPECT_EQ(cipher.EncryptKey(), "site key");  // read once, when made
  EXPECT_EQ(TTextCipher().EncryptKey(), keys::kBuiltInCipherKey);

  testing::SetEnvironment(keys::kCipherKeyVariable, "");  // an empty setting means the built-in key
  EXPECT_EQ(TTextCipher().EncryptKey(), keys::kBuiltInCipherKey);
  testing::SetEnvironment(keys::kCipherKeyVariable, std::nullopt);
}

}  // namespace
}  // namespace tessaly
