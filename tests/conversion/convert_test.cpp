/*
 * Runs the static functions of Convert over tables of inputs and compares each result, or the
 * whole text of the raised error, exactly. ErrorOf turns a call that must fail into its message,
 * so the wording itself is under test. Most calls are independent of each other, with two
 * exceptions: the pixels-per-inch source is state kept by Convert and has to be put back after
 * use, and the time zone cases change TZ for a scope and convert inside it. The name lookups
 * depend on the machine and are skipped where localhost is not set up.
 */
#include "library/conversion/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "base/errors.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"
#include "tests/support/system.h"

namespace tessaly {
namespace {

using tessaly::testing::ErrorOf;

TEST(ConvertTest, IsAStaticClassWithAVersion) {
  EXPECT_EQ(ErrorOf([] { Convert::Create(); }),
            "Convert.Create - Cannot create an instance, class contains static functions only. "
            "Usage Example : s := Convert.ToHex(234,8)");
  EXPECT_EQ(Convert::Version(), "1.0.1");
}

// Only the low 32 bits, taken as unsigned, are written: -2 becomes 4294967294, while 4294967296
// and INT64_MIN have no bit set there and give a plain 0. Digits above 9 are upper-case letters,
// up to Z for 35.
TEST(ConvertTest, WritesTheLow32BitsInAnyRadix) {
  struct Case {
    int64_t value;
    int radix;
    // The least width, filled with zeros on the left. It does not cut: -1 in radix 16 with a width
    // of 2 still takes all eight digits.
    int digits;
    const char* text;
  } cases[] = {
      {255, 16, 4, "00FF"},      {255, 2, 0, "11111111"},    {0, 10, 0, "0"},
      {-1, 16, 2, "FFFFFFFF"},   {4294967296LL, 16, 0, "0"}, {35, 36, 3, "00Z"},
      {-2, 10, 0, "4294967294"}, {INT64_MIN, 2, 1, "0"},     {1295, 36, 0, "ZZ"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        Convert::ToStr(c.value, static_cast<uint8_t>(c.radix), static_cast<uint8_t>(c.digits)),
        c.text);
  EXPECT_EQ(Convert::ToHexStr(-1, 2), "FFFFFFFF");
  EXPECT_EQ(Convert::ToBinStr(5, 8), "00000101");
  // One step outside each end of 2..36, plus the smallest and largest values the uint8_t parameter
  // can hold.
  for (const int radix : {0, 1, 37, 255})
    EXPECT_EQ(ErrorOf([&] { Convert::ToStr(1, static_cast<uint8_t>(radix), 0); }),
              "Convert.ToRadix() - invalid radix (2..36)");
}

// The number is built up in 32 bits that wrap, so "100000000" in radix 16 (2 to the 32nd) comes
// back as 0 and "FFFFFFFF" as -1. Letters count in either case. Signs, blanks and prefixes are no
// digits and raise an error, unlike in the lenient one-argument ToInt.
TEST(ConvertTest, ReadsDigitsOfTheRadixOnly) {
  struct Case {
    const char* text;
    int radix;
    std::optional<int32_t> value;
  } cases[] = {
      {"ff", 16, 255},
      {"FF", 16, 255},
      {"", 10, 0},
      {"zz", 36, 1295},
      {"FFFFFFFF", 16, -1},
      {"100000000", 16, 0},
      {"7FFFFFFF", 16, 2147483647},
      {"123456789012345678901234567890", 10, 0x4E3F0AD2},  // wraps
      {"G", 16, std::nullopt},
      {"2", 2, std::nullopt},
      {"-1", 10, std::nullopt},
      {" 1", 10, std::nullopt},
      {"0x1F", 16, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.value)
      EXPECT_EQ(Convert::ToInt(c.text, static_cast<uint8_t>(c.radix)), *c.value);
    else
      EXPECT_EQ(ErrorOf([&] { Convert::ToInt(c.text, static_cast<uint8_t>(c.radix)); }),
                "Convert.ToInt() - invalid conversion");
  }
  // The digit 1 is too large for radix 1 as well, so this also fixes that the radix is judged
  // before the digits.
  EXPECT_EQ(ErrorOf([] { Convert::ToInt("1", 1); }), "Convert.ToInt() - invalid radix (2..36)");
  EXPECT_EQ(Convert::ToHexInt("FFFFFFFF"), -1);
  EXPECT_EQ(Convert::ToHexInt("100000000"), 0);
  // 31 ones and a zero fill all 32 bits; 0xFFFFFFFE read as signed is -2.
  EXPECT_EQ(Convert::ToBinInt("11111111111111111111111111111110"), -2);
}

// Characters other than digits and a minus are dropped before reading, so grouping, currency
// letters and even the point of "3.14" vanish. A minus anywhere makes the result negative once;
// two of them do not cancel out.
TEST(ConvertTest, LenientNumbersTakeDigitsAndAnyMinus) {
  struct IntCase {
    const char* text;
    int64_t value;
  } ints[] = {
      {"-", 0},
      {"R 1,500-", -1500},
      {"12-34", -1234},
      {"1 000", 1000},
      {"3.14", 314},
      {"abc", 0},
      {"--5", -5},
      // Twenty digits wrap in 64 bits instead of overflowing.
      {"18446744073709551617", 1},
      {"-9223372036854775808", INT64_MIN},
  };
  // A std::string argument selects the one-argument text overload; ToInt has others for a text
  // with a radix and for font styles.
  for (const auto& c : ints) EXPECT_EQ(Convert::ToInt(std::string(c.text)), c.value) << c.text;

  // Here the first point survives the filter and later ones are dropped, which turns "1.2.3" into
  // 1.23. Exponents are not understood: the e of "1e5" goes like any other letter and leaves 15.
  struct FloatCase {
    const char* text;
    double value;
  } floats[] = {
      {"R 1,234.50", 1234.5}, {"1.2.3", 1.23}, {"-0.5", -0.5}, {"1e5", 15}, {"5.", 5},
      {".5-", -0.5},
  };
  for (const auto& c : floats) EXPECT_EQ(Convert::ToFloat(c.text), c.value) << c.text;
  // The error quotes what the filter left, not what was passed in: nothing for "abc", a lone point
  // for "x.y". The integer form gives 0 for "abc" instead.
  EXPECT_EQ(ErrorOf([] { Convert::ToFloat("abc"); }), "'' is not a valid floating point value");
  EXPECT_EQ(ErrorOf([] { Convert::ToFloat("x.y"); }), "'.' is not a valid floating point value");
}

TEST(ConvertTest, FontStylesAreFourBits) {
  // Each style is one bit: bold and strike-out take the outer two (1 + 8 = 9), italic and
  // underline the inner two (2 + 4 = 6).
  EXPECT_EQ(Convert::ToInt(TFontStyles{fsBold | fsStrikeOut}), 9);
  // Only the last hexadecimal digit, 6, lies within the four bits; the high bits must be ignored
  // rather than stored.
  const TFontStyles styles = Convert::ToFontStyles(0x7FFFFFF6);
  EXPECT_FALSE(styles.Has(fsBold));
  EXPECT_TRUE(styles.Has(fsItalic));
  EXPECT_TRUE(styles.Has(fsUnderline));
  EXPECT_FALSE(styles.Has(fsStrikeOut));
  EXPECT_EQ(Convert::ToInt(Convert::ToFontStyles(-1)), 15);
}

// A TColor keeps red in its lowest byte, while HTML writes red first. ToColor cuts the text into
// pairs, joins them in reverse order behind a "$" and reads that as a hexadecimal number, which is
// why its errors quote the rearranged text.
TEST(ConvertTest, HtmlColoursSwapRedAndBlue) {
  struct Case {
    const char* html;
    TColor color;
  } cases[] = {
      {"#FF0000", 0x0000FF},
      {"#FF8000", 0x0080FF},
      {"#0000ff", 0xFF0000},
      {"xFF", 0xFF},  // the first character is never looked at; missing pieces are absent
  };
  for (const auto& c : cases) EXPECT_EQ(Convert::ToColor(c.html), c.color) << c.html;
  EXPECT_EQ(Convert::ToHtml(255), "#FF0000");
  // The top byte AB has no place in an HTML colour and is left out; the low byte 56 is red and
  // comes first.
  EXPECT_EQ(Convert::ToHtml(static_cast<TColor>(0xAB123456)), "#563412");
  EXPECT_EQ(ErrorOf([] { Convert::ToColor("#GG0000"); }),
            "''$0000GG'' is not a valid integer value");
  EXPECT_EQ(ErrorOf([] { Convert::ToColor(""); }), "''$'' is not a valid integer value");
  // The pieces are characters, never cut bytes of one, so the message stays valid UTF-8.
  const struct {
    const char* html;
    const char* built;
  } errors[] = {
      {"#12\u20AC456", "$56\u20AC412"},
      {"#\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", "$\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"},
      {"\u00E9\u00E9\U0001F600", "$\u00E9\U0001F600"},
      {"#A\xFF", "$A\uFFFD"},  // a byte that is no UTF-8 is one character, U+FFFD
  };
  for (const auto& e : errors) {
    EXPECT_EQ(ErrorOf([&] { Convert::ToColor(e.html); }),
              std::string("''") + e.built + "'' is not a valid integer value")
        << e.html;
  }
}

TEST(ConvertTest, IpValuesAddTheirPartsByteByByte) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {" 192.168.1.1\t", 0xC0A80101u},
      {"10", 167772160u},
      {"", 0},
      {"1.2.3", 0x01020300u},
      {"0.0.1.300", 0x0000022Cu},  // spills upward
      {"1.x.3.4", 0x01000304u},
      {"$FF.0.0.1", 0xFF000001u},
      {"-1.0.0.0", 0xFF000000u},
      // Five parts have nowhere to go.
      {"1.2.3.4.5", 0},
      {"1.2.3.4.", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert::ToIPValue(c.text), c.value) << c.text;
  EXPECT_EQ(Convert::ToIPAddress(0u), "0.0.0.0");
  EXPECT_EQ(Convert::ToIPAddress(0xC0A80101u), "192.168.1.1");
}

TEST(ConvertTest, LooksUpLocalNames) {
  // The loopback names need no network: the hosts file answers.
  if (!testing::LocalhostNamedWithoutNetwork()) GTEST_SKIP() << testing::kNoLocalhost;
  // The std::string overload looks a name up; the uint32_t one used for packed addresses only
  // formats. A failed lookup gives an empty text, not an error.
  EXPECT_EQ(Convert::ToIPAddress(std::string("localhost")), "127.0.0.1");
  EXPECT_EQ(Convert::ToIPAddress(std::string("127.0.0.1")), "127.0.0.1");
  EXPECT_EQ(Convert::ToIPAddress(std::string("")), "");
  // The top-level name "invalid" is reserved never to exist, so no resolver should find this host.
  EXPECT_EQ(Convert::ToIPAddress(std::string("no-such-host.invalid")), "");
  // Which name belongs to the loopback address differs between machines, so only its presence is
  // checked.
  EXPECT_FALSE(Convert::ToHostName("127.0.0.1").empty());
  EXPECT_EQ(Convert::ToHostName("not an address"), "");
}

// Lower case is accepted and a single letter is enough, but a leading blank is not trimmed and
// makes the answer Unknown.
TEST(ConvertTest, SexesAndBooleans) {
  struct Case {
    const char* text;
    Convert::TSex sex;
  } cases[] = {{"female", Convert::TSex::Female},
               {"m", Convert::TSex::Male},
               {"", Convert::TSex::Unknown},
               {"x", Convert::TSex::Unknown},
               {" M", Convert::TSex::Unknown}};
  for (const auto& c : cases) EXPECT_EQ(Convert::ToSex(c.text), c.sex) << c.text;
  EXPECT_EQ(Convert::ToStr(Convert::TSex::Female), "Female");
  EXPECT_EQ(Convert::ToStr(Convert::TSex::Unknown), "Unknown");
  // A number outside the enumeration gives an empty text, which keeps it apart from a genuine
  // Unknown.
  EXPECT_EQ(Convert::ToStr(static_cast<Convert::TSex>(7)), "");
  EXPECT_EQ(Convert::ToStr(true), "True");
  EXPECT_EQ(Convert::ToStr(false), "False");
}

int ScreenOf120() {
  return 120;
}
// Zero cannot serve as a divisor; Convert has to fall back to 96 pixels per inch.
int NoScreen() {
  return 0;
}

// An inch is 25.4 mm and millimetres are rounded to whole ones: 96 pixels at the default 96 per
// inch are 25.4 mm, giving 25. At 120 per inch, 60 pixels are half an inch.
TEST(ConvertTest, LengthsFollowThePixelsPerInch) {
  EXPECT_EQ(Convert::ToMillimeters(96), 25);
  EXPECT_DOUBLE_EQ(Convert::ToInches(48), 0.5);
  Convert::SetPixelsPerInchSource(&ScreenOf120);
  EXPECT_DOUBLE_EQ(Convert::ToInches(60), 0.5);
  EXPECT_EQ(Convert::ToMillimeters(60), 13);  // 12.7
  Convert::SetPixelsPerInchSource(&NoScreen);
  EXPECT_DOUBLE_EQ(Convert::ToInches(96), 1.0);
  // 5 inches at 96 per inch are 127 mm exactly; 15 pixels are 3.96875 mm.
  EXPECT_EQ(Convert::ToMillimeters(480), 127);
  EXPECT_EQ(Convert::ToMillimeters(15), 4);
  // The source stays in Convert after this test ends, so it is cleared here; without that, later
  // conversions in this process would keep using NoScreen.
  Convert::SetPixelsPerInchSource(nullptr);
  EXPECT_DOUBLE_EQ(Convert::ToInches(96), 1.0);
}

TEST(ConvertTest, TimeZoneBiasComesBackOnTheWayHome) {
  const TDateTime local = 43964.5;
  const double biasMinutes = (Convert::ToUtcDate(local) - local) * 1440;
  // Near 43964 a double resolves about 1e-8 of a minute, so the difference is only close to a
  // whole number.
  EXPECT_NEAR(biasMinutes, std::round(biasMinutes / 15) * 15, 1e-6);  // whole quarter hours
  // No zone in use lies further than 14 hours from universal time.
  EXPECT_LE(std::fabs(biasMinutes), 14 * 60);
  EXPECT_DOUBLE_EQ(Convert::ToLocalDate(Convert::ToUtcDate(local)), local);
}

#ifndef _WIN32
// Windows reads the system's zone, which a test cannot switch; the C library follows TZ.
TEST(ConvertTest, TimeZoneBiasIsTheOneInForceNow) {
  {
    // Two hours east of Greenwich all year round: universal time is two hours earlier.
    const testing::ScopedEnvironment zone("TZ", "SAST-2");
    // The number in TZ is what is added to local time to reach universal time, so a negative one
    // means east.
    EXPECT_DOUBLE_EQ(Convert::ToUtcDate(43964.5), 43964.5 - 2.0 / 24);
    EXPECT_DOUBLE_EQ(Convert::ToLocalDate(43964.5), 43964.5 + 2.0 / 24);
  }
  {
    // Three and a half hours west is a bias of 210 minutes, which a whole-hour calculation would
    // miss.
    const testing::ScopedEnvironment zone("TZ", "NST+3:30");
    EXPECT_DOUBLE_EQ(Convert::ToUtcDate(1.0), 1.0 + 210.0 / 1440);
  }
  {
    // Daylight time all year: the bias in force now is the summer one, for any date converted.
    const testing::ScopedEnvironment zone("TZ", "XST+5XDT+4,J1/0,J365/25");
    // Standard time in this zone would be 300 minutes; 240 shows that the summer offset is
    // applied.
    EXPECT_DOUBLE_EQ(Convert::ToUtcDate(43831.0), 43831.0 + 240.0 / 1440);  // a January date
  }
}
#endif

// Whole units are spelt out and the cents follow as two digits, but an amount below one unit is
// given in spelt cents alone. Zero names both units. "and" joins the thousand groups and also the
// hundreds to what follows them.
TEST(ConvertTest, AmountsInWords) {
  struct Case {
    double value;
    const char* words;
  } cases[] = {
      {0, "Zero Rand Zero Cents"},
      {0.004, "Zero Rand Zero Cents"},
      {0.5, "Fifty Cents"},
      {0.07, "Seven Cents"},
      {1, "One Rand + 00 Cents"},
      {1.5, "One Rand + 50 Cents"},
      {20, "Twenty Rand + 00 Cents"},
      {21, "Twenty One Rand + 00 Cents"},
      {40, "Forty Rand + 00 Cents"},
      {100, "One Hundred Rand + 00 Cents"},
      {105, "One Hundred and Five Rand + 00 Cents"},
      {110, "One Hundred and Ten Rand + 00 Cents"},
      {1500, "One Thousand and Five Hundred Rand + 00 Cents"},
      {1234.56, "One Thousand and Two Hundred and Thirty Four Rand + 56 Cents"},
      {100005, "One Hundred Thousand and Five Rand + 00 Cents"},
      {1000000, "One Million Rand + 00 Cents"},
      {1000001, "One Million and One Rand + 00 Cents"},
      {1234567,
       "One Million and Two Hundred and Thirty Four Thousand and Five Hundred and "
       "Sixty Seven Rand + 00 Cents"},
      {4294967295.0,
       "Four Billion and Two Hundred and Ninety Four Million and Nine Hundred and "
       "Sixty Seven Thousand and Two Hundred and Ninety Five Rand + 00 Cents"},
      {4294967295.99,
       "Four Billion and Two Hundred and Ninety Four Million and Nine Hundred and "
       "Sixty Seven Thousand and Two Hundred and Ninety Five Rand + 99 Cents"},
      // Cents that round to a hundred make the next whole unit.
      {1.995, "Two Rand + 00 Cents"},
      {0.995, "One Rand + 00 Cents"},
      {0.999, "One Rand + 00 Cents"},
      {19.999, "Twenty Rand + 00 Cents"},
      // Halves of a cent go to the even cent (0.125 and 0.375 are exact in binary); fewer than ten
      // cents keep their leading zero.
      {0.125, "Twelve Cents"},
      {0.375, "Thirty Eight Cents"},
      {2.125, "Two Rand + 12 Cents"},
      {1.09, "One Rand + 09 Cents"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Convert::ToWords(c.value, "Rand", "Cents"), c.words) << c.value;
  EXPECT_EQ(Convert::ToWords(2, "", ""), "Two  + 00 ");
  // The value is rounded to cents before the range is judged: 4294967295.99 is still accepted
  // above, while 4294967295.995 becomes 4294967296 and is refused.
  for (const double bad : {-0.01, 4294967296.0, 4294967295.995})
    EXPECT_EQ(ErrorOf([&] { Convert::ToWords(bad, "Rand", "Cents"); }),
              "Convert.ToWords() - Value out of range")
        << bad;
}

}  // namespace
}  // namespace tessaly
