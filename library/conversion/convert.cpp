/*
 * Turns values into text and text back into values. The radix functions share two loops, ToStr and
 * ToInt with an ARadix, and throw on bad input, while the lenient ToInt and ToFloat skip what they
 * do not recognise. ToWords splits an amount and has NumberWords spell it, which calls itself
 * through Scaled for what stands on either side of a scale word. The one piece of shared state is
 * the atomic source of the pixels per inch, read by ToInches.
 */
#include "library/conversion/convert.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "library/conversion/integer_text.h"
#include "library/system/string_buffer.h"
#include "platform/name_lookup.h"
#include "platform/time_zone.h"

namespace tessaly {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The position in kDigits is the digit's value, so 'f' and 'F' both give 15; the caller checks it
// against the radix.
int DigitValue(char c) {
  const size_t position = kDigits.find(text::UpperAscii(c));
  return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

// Halves go to the even neighbour.
double RoundHalfEven(double value) {
  // floor keeps the rest in 0..1 for negatives too: 2.5 gives 2, 3.5 gives 4, and -2.5 has the odd
  // down -3 and so gives -2.
  const double down = std::floor(value);
  const double rest = value - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  return std::fmod(down, 2) == 0 ? down : down + 1;
}

int DefaultPixelsPerInch() {
  return 96;
}

// Never null, because SetPixelsPerInchSource stores the default in place of a null, so ToInches
// calls what it loads without a check.
std::atomic<Convert::PixelsPerInchSource> pixelsPerInchSource{&DefaultPixelsPerInch};

// Minutes to add to local time to get UTC: a zone two hours ahead has -120.
int UtcBiasMinutes() {
  const auto bias = platform::CurrentUtcBiasMinutes();
  if (const auto* failure = std::get_if<platform::TimeZoneFailure>(&bias))
    throw IoError(failure->code, "System Error.  Code: " + std::to_string(failure->code) + ".\r\n" +
                                     failure->text);
  return std::get<int>(bias);
}

constexpr std::string_view kUnitWords[] = {
    "",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::string_view kTenWords[] = {"",      "Ten",   "Twenty",  "Thirty", "Forty",
                                          "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// A scale word with what stands before and after it.
std::string Scaled(uint32_t n, uint32_t scale, std::string_view word) {
  // Both sides go back through NumberWords: 2000005 gives "Two Million", then " and Five". A rest
  // of 0 is left out, since it has no words to follow the "and".
  std::string words = NumberWords(n / scale) + " " + std::string(word);
  if (n % scale != 0) words += " and " + NumberWords(n % scale);
  return words;
}

}  // namespace

// Zero gives an empty text, so callers handle it themselves. Each branch makes its nested calls
// with numbers smaller than N, so the recursion ends.
std::string NumberWords(uint32_t N) {
  if (N == 0) return {};
  if (N < 20) return std::string(kUnitWords[N]);
  if (N < 100) {
    std::string words(kTenWords[N / 10]);
    if (N % 10 != 0) words += " " + std::string(kUnitWords[N % 10]);
    return words;
  }
  if (N < 1000) return Scaled(N, 100, "Hundred");
  if (N < 1000000) return Scaled(N, 1000, "Thousand");
  if (N < 1000000000) return Scaled(N, 1000000, "Million");
  return Scaled(N, 1000000000, "Billion");
}

Convert Convert::Create() {
  throw Error(
      "Convert.Create - Cannot create an instance, class contains static functions only. "
      "Usage Example : s := Convert.ToHex(234,8)");
}

std::string Convert::Version() {
  return "1.0.1";
}

std::string Convert::ToStr(int64_t AValue, uint8_t ARadix, uint8_t ANumDigits) {
  if (ARadix < 2 || ARadix > 36) throw Error("Convert.ToRadix() - invalid radix (2..36)");
  // Dropping the high half writes negatives as two's complement: -1 in radix 16 gives "FFFFFFFF".
  auto value = static_cast<uint32_t>(static_cast<uint64_t>(AValue));
  std::string text;
  // Digits come out lowest first, hence the insertion at the front. Testing at the end lets 0
  // still write one digit.
  do {
    text.insert(text.begin(), kDigits[value % ARadix]);
    value /= ARadix;
  } while (value != 0);
  // Padding never shortens: 234 in radix 16 is "EA", which 8 digits make "000000EA".
  if (text.size() < ANumDigits) text.insert(0, ANumDigits - text.size(), '0');
  return text;
}

std::string Convert::ToHexStr(int64_t AValue, uint8_t ANumDigits) {
  return ToStr(AValue, 16, ANumDigits);
}

std::string Convert::ToBinStr(int64_t AValue, uint8_t ANumDigits) {
  return ToStr(AValue, 2, ANumDigits);
}

int32_t Convert::ToInt(const std::string& AValue, uint8_t ARadix) {
  if (ARadix < 2 || ARadix > 36) throw Error("Convert.ToInt() - invalid radix (2..36)");
  // Unsigned so that long texts wrap instead of overflowing; the low 32 bits come out the same.
  uint64_t value = 0;
  for (const char c : AValue) {
    const int digit = DigitValue(c);
    // Signs and blanks have no digit value, so they throw as well; an empty text never gets here
    // and gives 0.
    if (digit < 0 || digit >= ARadix) throw Error("Convert.ToInt() - invalid conversion");
    value = value * ARadix + static_cast<unsigned>(digit);
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int64_t Convert::ToHexInt(const std::string& AValue) {
  return ToInt(AValue, 16);
}

int64_t Convert::ToBinInt(const std::string& AValue) {
  return ToInt(AValue, 2);
}

int64_t Convert::ToInt(const std::string& AValue) {
  uint64_t value = 0;
  bool negative = false;
  // Anything but a digit is passed over, so "1,234-" gives -1234 and a text without digits gives
  // 0.
  for (const char c : AValue) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Negating while still unsigned is defined for every value, even 2^63, which has no positive
  // int64_t.
  return static_cast<int64_t>(negative ? 0 - value : value);
}

Extended Convert::ToFloat(const std::string& AValue) {
  // Collects what StrToFloat gets to see: "R 1,234.50-" leaves "1234.50", with the sign applied
  // afterwards. Later points are dropped but their digits stay.
  std::string number;
  bool negative = false;
  bool seenPoint = false;
  for (const char c : AValue) {
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == '.' && !seenPoint) {
      number += c;
      seenPoint = true;
    }
  }
  const Extended value = SA_Locale::StrToFloat(number);
  return negative ? -value : value;
}

int64_t Convert::ToInt(TFontStyles AFontStyles) {
  return AFontStyles.bits & 0x0F;
}

TFontStyles Convert::ToFontStyles(int32_t AValue) {
  return TFontStyles{static_cast<uint8_t>(static_cast<uint32_t>(AValue) & 0x0F)};
}

TColor Convert::ToColor(const std::string& AHtmlClrStr) {
  // Characters 2..7 (counting from 1) are RRGGBB; a colour holds them as BBGGRR. Characters,
  // not bytes: a piece never ends inside one, so the error text stays valid UTF-8 (bad input
  // bytes are first made U+FFFD each).
  const std::string clean = text::Utf16ToUtf8(text::Utf8ToUtf16(AHtmlClrStr));
  // Byte offsets where characters begin, passing over UTF-8 continuation bytes (10xxxxxx). The
  // text's end is added last, so the final character has an end too.
  std::vector<size_t> starts;
  for (size_t i = 0; i < clean.size(); ++i)
    if ((static_cast<unsigned char>(clean[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(clean.size());
  // Up to two characters from index `from`, counting from 0; empty past the end, so short input
  // stays within `starts`.
  const auto piece = [&](size_t from) {
    if (from + 1 >= starts.size()) return std::string();
    const size_t to = std::min(from + 2, starts.size() - 1);
    return clean.substr(starts[from], starts[to] - starts[from]);
  };
  // "#FF8000" becomes "$0080FF", with red in the low byte. The first character is skipped whatever
  // it is.
  const std::string built = "$" + piece(5) + piece(3) + piece(1);
  if (const auto value = ReadInteger(built)) return *value;
  throw Error("''" + built + "'' is not a valid integer value");
}

std::string Convert::ToHtml(TColor AColor) {
  const auto bits = static_cast<uint32_t>(AColor);
  return "#" + ToHexStr(bits & 0xFF, 2) + ToHexStr(bits >> 8 & 0xFF, 2) +
         ToHexStr(bits >> 16 & 0xFF, 2);
}

uint32_t Convert::ToIPValue(const std::string& AIpAddress) {
  const std::string_view address = text::TrimControls(AIpAddress);
  if (address.empty()) return 0;
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = address.find('.', start);
    parts.push_back(address.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // A fifth part would have nowhere to go but into bytes already taken.
  if (parts.size() > 4) return 0;
  // The first part fills the top byte, and missing parts leave the low bytes 0: "1.2" gives 1 *
  // 16777216 + 2 * 65536 = 16908288. A part that ReadInteger cannot read counts as 0.
  uint32_t value = 0;
  int shift = 24;
  for (const std::string_view part : parts) {
    const auto number = static_cast<uint32_t>(ReadInteger(part).value_or(0));
    value += number << shift;
    shift -= 8;
  }
  return value;
}

std::string Convert::ToIPAddress(uint32_t AValue) {
  return std::to_string(AValue >> 24) + "." + std::to_string(AValue >> 16 & 0xFF) + "." +
         std::to_string(AValue >> 8 & 0xFF) + "." + std::to_string(AValue & 0xFF);
}

std::string Convert::ToIPAddress(const std::string& AHostName) {
  const std::vector<std::string> addresses = platform::LookUpIPv4Addresses(UniAsAnsi(AHostName));
  return addresses.empty() ? std::string() : AnsiAsUni(addresses.back());
}

std::string Convert::ToHostName(const std::string& AIPAddr) {
  const auto address = platform::ParseIPv4(UniAsAnsi(AIPAddr));
  if (!address) return {};
  return AnsiAsUni(platform::LookUpHostName(*address));
}

Convert::TSex Convert::ToSex(const std::string& AValue) {
  if (AValue.empty()) return TSex::Unknown;
  const char first = AValue.front();
  if (first == 'F' || first == 'f') return TSex::Female;
  if (first == 'M' || first == 'm') return TSex::Male;
  return TSex::Unknown;
}

std::string Convert::ToStr(TSex AValue) {
  switch (AValue) {
    case TSex::Unknown:
      return "Unknown";
    case TSex::Male:
      return "Male";
    case TSex::Female:
      return "Female";
  }
  return {};
}

std::string Convert::ToStr(bool AValue) {
  return AValue ? "True" : "False";
}

void Convert::SetPixelsPerInchSource(PixelsPerInchSource ASource) {
  pixelsPerInchSource.store(ASource != nullptr ? ASource : &DefaultPixelsPerInch);
}

double Convert::ToInches(int32_t APixelsWidth) {
  int perInch = pixelsPerInchSource.load()();
  if (perInch <= 0) perInch = DefaultPixelsPerInch();
  return static_cast<double>(APixelsWidth) / perInch;
}

int32_t Convert::ToMillimeters(int32_t APixelsWidth) {
  return static_cast<int32_t>(RoundHalfEven(ToInches(APixelsWidth) * 25.4));
}

TDateTime Convert::ToUtcDate(TDateTime ADateTime) {
  // Date values count days, so minutes are divided by 1440: a bias of -120 takes 12:00 back to
  // 10:00.
  return ADateTime + UtcBiasMinutes() / 1440.0;
}

TDateTime Convert::ToLocalDate(TDateTime AUTCDateTime) {
  return AUTCDateTime - UtcBiasMinutes() / 1440.0;
}

std::string Convert::ToWords(Extended AValue, const std::string& ACurrency,
                             const std::string& ACents) {
  // The negated test refuses NaN too. The limit ends in .99, so rounding the cents cannot carry
  // units past 32 bits.
  if (!(AValue >= 0) || AValue > 4294967295.99)
    throw Error("Convert.ToWords() - Value out of range");
  const double whole = std::trunc(AValue);
  auto units = static_cast<uint64_t>(whole);
  auto cents = static_cast<uint32_t>(RoundHalfEven((AValue - whole) * 100));
  // .995 and up make a whole unit, not "100 Cents".
  if (cents >= 100) {
    // 2.999 arrives as 2 units and 100 cents and leaves as 3 and 0.
    cents -= 100;
    ++units;
  }
  // From one unit up the cents are two digits, even "00"; below one they are spelt out alone.
  if (units >= 1) {
    const std::string centDigits = (cents < 10 ? "0" : "") + std::to_string(cents);
    return NumberWords(static_cast<uint32_t>(units)) + " " + ACurrency + " + " + centDigits + " " +
           ACents;
  }
  if (cents > 0) return NumberWords(cents) + " " + ACents;
  return "Zero " + ACurrency + " Zero " + ACents;
}

}  // namespace tessaly
