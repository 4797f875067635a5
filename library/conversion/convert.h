#pragma once

#include <cstdint>
#include <string>

#include "library/conversion/date_time.h"
#include "library/conversion/sa_locale.h"

namespace tessaly {

using TColor = int32_t;  // red in the low byte, then green, then blue

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of TFontStyle bits.
struct TFontStyles {
  uint8_t bits = 0;
  bool Has(TFontStyle AStyle) const { return (bits & AStyle) != 0; }
  friend bool operator==(TFontStyles, TFontStyles) = default;
};

// Values to text and back: radixes, lenient numbers, colours, IPv4 addresses and host names,
// sexes, Booleans, font styles, screen lengths, time zones and amounts in words.
// A class of static functions only.
class Convert {
 public:
  enum class TSex : uint8_t { Unknown, Male, Female };

  Convert() = delete;
  Convert(const Convert&) = delete;
  Convert& operator=(const Convert&) = delete;

  // Always throws Error("Convert.Create - Cannot create an instance, ...").
  [[noreturn]] static Convert Create();
  static std::string Version();  // "1.0.1"

  // The low 32 bits of AValue, unsigned, in ARadix (2..36), padded with zeros to ANumDigits.
  static std::string ToStr(int64_t AValue, uint8_t ARadix, uint8_t ANumDigits);
  static std::string ToHexStr(int64_t AValue, uint8_t ANumDigits);
  static std::string ToBinStr(int64_t AValue, uint8_t ANumDigits);

  // Digits of ARadix only (either case); the low 32 bits of the value, signed.
  static int32_t ToInt(const std::string& AValue, uint8_t ARadix);
  static int64_t ToHexInt(const std::string& AValue);
  static int64_t ToBinInt(const std::string& AValue);
  // Lenient: the digits of the text in order, negative when it holds a "-" anywhere.
  static int64_t ToInt(const std::string& AValue);
  // Lenient: digits and the first ".", negative when it holds a "-" anywhere.
  static Extended ToFloat(const std::string& AValue);

  static int64_t ToInt(TFontStyles AFontStyles);
  static TFontStyles ToFontStyles(int32_t AValue);

  static TColor ToColor(const std::string& AHtmlClrStr);  // "#RRGGBB"
  static std::string ToHtml(TColor AColor);

  static uint32_t ToIPValue(const std::string& AIpAddress);
  static std::string ToIPAddress(uint32_t AValue);
  // The last IPv4 address the name resolves to; empty when it does not resolve.
  static std::string ToIPAddress(const std::string& AHostName);
  static std::string ToHostName(const std::string& AIPAddr);

  static TSex ToSex(const std::string& AValue);
  static std::string ToStr(TSex AValue);
  static std::string ToStr(bool AValue);

  static double ToInches(int32_t APixelsWidth);
  static int32_t ToMillimeters(int32_t APixelsWidth);

  // With the zone's bias in force now, whatever the date converted.
  static TDateTime ToUtcDate(TDateTime ADateTime);
  static TDateTime ToLocalDate(TDateTime AUTCDateTime);

  // An amount of money in English words: "One Thousand and Two Hundred and Thirty Four Rand +
  // 56 Cents". Throws Error("Convert.ToWords() - Value out of range") outside 0..4294967295.99.
  static std::string ToWords(Extended AValue, const std::string& ACurrency,
                             const std::string& ACents);

  // The screen's logical pixels per inch, asked for on every ToInches. The desktop program sets
  // it from its screen; without one (or with an answer of 0 or less) it is 96.
  using PixelsPerInchSource = int (*)();
  static void SetPixelsPerInchSource(PixelsPerInchSource ASource);
};

// The words of a whole number of 1 or more ("Twenty One", "One Thousand and Five").
std::string NumberWords(uint32_t N);

}  // namespace tessaly
