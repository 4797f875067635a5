#include "library/conversion/float_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/text.h"

namespace tessaly::float_format {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Significant digits of a finite non-negative value: value = d.ddd x 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits Scientific(double AAbsValue, int ASignificant) {
  char buffer[128];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, AAbsValue,
                                 std::chars_format::scientific, ASignificant - 1)
                       .ptr;
  Digits result;
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p)
    if (IsDigit(*p)) result.digits += *p;
  if (p != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, result.exponent);
  return result;
}

// Digits enough past the rounding place that a tie shows as "5" and zeros: a double's distance
// from a decimal tie is far larger than 10^-40 wherever the rounded result is not zero.
constexpr int kGuardDigits = 41;

// Rounds a digit string to its first AKeep digits, halves away from zero; true when the carry
// ran out of the front ("999" to "1000").
bool RoundAwayFromZero(std::string& digits, size_t AKeep) {
  const bool up = AKeep < digits.size() && digits[AKeep] >= '5';
  digits.resize(AKeep, '0');
  if (!up) return false;
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Fixed notation rounded to ADecimals places, halves away from zero, split at the point; the
// whole part has no leading zeros (empty for zero).
void Fixed(double AAbsValue, int ADecimals, std::string& whole, std::string& fraction) {
  std::vector<char> buffer(static_cast<size_t>(330 + ADecimals + kGuardDigits));
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), AAbsValue,
                                 std::chars_format::fixed, ADecimals + kGuardDigits)
                       .ptr;
  const std::string_view text(buffer.data(), static_cast<size_t>(end - buffer.data()));
  const size_t point = text.find('.');
  std::string digits = std::string(text.substr(0, point));
  const size_t wholeLength = digits.size();
  if (point != std::string_view::npos) digits += text.substr(point + 1);
  const size_t keep = wholeLength + static_cast<size_t>(ADecimals);
  const size_t newWhole = wholeLength + (RoundAwayFromZero(digits, keep) ? 1 : 0);
  whole = digits.substr(0, newWhole);
  fraction = digits.substr(newWhole);
  const size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? std::string() : whole.substr(first);
}

// ASignificant digits rounded halves away from zero, as the masks show them.
Digits ScientificAwayFromZero(double AAbsValue, int ASignificant) {
  Digits d = Scientific(AAbsValue, ASignificant + kGuardDigits);
  if (RoundAwayFromZero(d.digits, static_cast<size_t>(ASignificant))) {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

std::string NonFinite(double AValue) {
  if (std::isnan(AValue)) return "NAN";
  return AValue < 0 ? "-INF" : "INF";
}

// One section of a mask, split into what each character means.
struct Section {
  enum class Kind { kLiteral, kIntDigit, kFracDigit, kPoint, kExponent };
  struct Token {
    Kind kind;
    std::string text;  // literal text, or the exponent's letter
  };
  std::vector<Token> tokens;
  int int_digits = 0;
  int min_int_digits = 0;  // placeholders from the first "0" before the point
  int frac_digits = 0;
  int min_frac_digits = 0;  // up to the last "0" after the point
  bool grouping = false;
  bool scientific = false;
  bool exponent_always_signed = false;
  int exponent_digits = 0;
};

Section ParseSection(std::string_view mask) {
  Section s;
  bool afterPoint = false;
  bool seenIntZero = false;
  auto literal = [&](std::string_view text) {
    if (!s.tokens.empty() && s.tokens.back().kind == Section::Kind::kLiteral)
      s.tokens.back().text += text;
    else
      s.tokens.push_back({Section::Kind::kLiteral, std::string(text)});
  };
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '"' || c == '\'') {
      const size_t close = mask.find(c, i + 1);
      const size_t stop = close == std::string_view::npos ? mask.size() : close;
      literal(mask.substr(i + 1, stop - i - 1));
      i = stop;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++s.frac_digits;
        if (c == '0') s.min_frac_digits = s.frac_digits;
        s.tokens.push_back({Section::Kind::kFracDigit, {}});
      } else {
        ++s.int_digits;
        if (c == '0') seenIntZero = true;
        if (seenIntZero) ++s.min_int_digits;
        s.tokens.push_back({Section::Kind::kIntDigit, {}});
      }
    } else if (c == '.') {
      if (!afterPoint && !s.scientific) s.tokens.push_back({Section::Kind::kPoint, {}});
      afterPoint = true;
    } else if (c == ',') {
      if (!afterPoint) s.grouping = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < mask.size() &&
               (mask[i + 1] == '+' || mask[i + 1] == '-') && !s.scientific) {
      s.scientific = true;
      s.exponent_always_signed = mask[i + 1] == '+';
      i += 2;
      while (i < mask.size() && mask[i] == '0') {
        if (s.exponent_digits < 4) ++s.exponent_digits;
        ++i;
      }
      --i;
      s.tokens.push_back({Section::Kind::kExponent, std::string(1, c)});
      afterPoint = true;  // digits after the exponent are plain text
    } else {
      literal(std::string_view(&mask[i], 1));
    }
  }
  return s;
}

std::vector<std::string_view> SplitSections(std::string_view mask) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(mask.substr(start, i - start));
      // Only positive, negative and zero have sections; a fourth one is left out.
      if (sections.size() == 3) return sections;
      start = i + 1;
    }
  }
  sections.push_back(mask.substr(start));
  return sections;
}

struct Rendered {
  std::string text;
  bool all_zero = true;
};

Rendered Render(const Section& s, double AAbsValue, const TFormatSettings& settings) {
  std::string whole;
  std::string fraction;
  int exponent = 0;
  if (s.scientific) {
    const int intDigits = s.int_digits > 0 ? s.int_digits : 1;
    const Digits d = ScientificAwayFromZero(AAbsValue, intDigits + s.frac_digits);
    whole = d.digits.substr(0, static_cast<size_t>(intDigits));
    fraction = d.digits.substr(static_cast<size_t>(intDigits));
    exponent = AAbsValue == 0 ? 0 : d.exponent - (intDigits - 1);
    const size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? std::string() : whole.substr(first);
  } else {
    Fixed(AAbsValue, s.frac_digits, whole, fraction);
  }
  Rendered out;
  out.all_zero = whole.find_first_not_of('0') == std::string::npos &&
                 fraction.find_first_not_of('0') == std::string::npos;
  while (static_cast<int>(fraction.size()) > s.min_frac_digits && fraction.back() == '0')
    fraction.pop_back();
  while (static_cast<int>(whole.size()) < s.min_int_digits) whole.insert(whole.begin(), '0');

  const int length = static_cast<int>(whole.size());
  auto emitWhole = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      out.text += whole[static_cast<size_t>(i)];
      const int left = length - 1 - i;
      if (s.grouping && left > 0 && left % 3 == 0) out.text += settings.ThousandSeparator;
    }
  };
  int intSeen = 0;
  int fracSeen = 0;
  bool wholeDone = s.int_digits > 0;
  for (const auto& token : s.tokens) {
    switch (token.kind) {
      case Section::Kind::kLiteral:
        out.text += token.text;
        break;
      case Section::Kind::kIntDigit: {
        const int position = intSeen + length - s.int_digits;
        if (position >= 0) emitWhole(intSeen == 0 ? 0 : position, position);
        ++intSeen;
        break;
      }
      case Section::Kind::kPoint:
        if (!wholeDone) emitWhole(0, length - 1);
        wholeDone = true;
        if (!fraction.empty()) out.text += settings.DecimalSeparator;
        break;
      case Section::Kind::kFracDigit:
        if (!wholeDone) emitWhole(0, length - 1);
        wholeDone = true;
        if (fracSeen < static_cast<int>(fraction.size()))
          out.text += fraction[static_cast<size_t>(fracSeen)];
        ++fracSeen;
        break;
      case Section::Kind::kExponent: {
        if (!wholeDone) emitWhole(0, length - 1);
        wholeDone = true;
        out.text += token.text;
        if (exponent < 0)
          out.text += '-';
        else if (s.exponent_always_signed)
          out.text += '+';
        std::string digits = std::to_string(std::abs(exponent));
        while (static_cast<int>(digits.size()) < s.exponent_digits) digits.insert(0, "0");
        out.text += digits;
        break;
      }
    }
  }
  if (!wholeDone) emitWhole(0, length - 1);
  return out;
}

// Room for 17 digits and for reading sixteen bytes from any of them.
constexpr std::size_t kDigitsRoom = 36;

// The significant digits of to_chars's "d.dddde±xx" (or "de±xx") into `digits`, their count
// returned; what follows them in `digits` is left over. The exponent has two or three digits,
// so its "e" is the fourth or fifth character from the end.
std::size_t ReadScientific(const char (&text)[32], const char* end, char (&digits)[kDigitsRoom],
                           int& exponent) {
  const char* e = end[-4] == 'e' ? end - 4 : end - 5;
  int magnitude = 0;
  for (const char* p = e + 2; p != end; ++p) magnitude = magnitude * 10 + (*p - '0');
  exponent = e[1] == '-' ? -magnitude : magnitude;
  digits[0] = text[0];
  if (e == text + 1) return 1;
  // Sixteen bytes whatever the count: one move instead of a call, both buffers long enough.
  std::memcpy(digits + 1, text + 2, 16);
  return static_cast<std::size_t>(e - text) - 1;
}

// A non-zero finite value's 15 significant digits, rounded to nearest as to_chars rounds them,
// and its decimal exponent; the count of digits (15 at most, trailing zeros possible) returned.
//
// The shortest text that reads back as the value takes half the time of a conversion to a given
// precision and tells the same rounding for a normal double, whose neighbours lie closer together
// than 15-digit numbers do. At most one 15-digit number then reads back as the value, so a
// shortest text of 15 digits or fewer is the rounding itself. A longer one is, of the shortest
// texts, the nearest to the value: a half-way point between two 15-digit numbers that lay between
// it and the value would read back as the value too and, having 16 digits, be the shortest text
// itself. Only then ("...5" in the sixteenth place) is the value converted to the precision, as
// are subnormal values, whose neighbours lie far apart.
std::size_t RoundedTo15(double AAbsValue, char (&digits)[kDigitsRoom], int& exponent) {
  char text[32];
  if (AAbsValue >= std::numeric_limits<double>::min()) {
    const char* const end =
        std::to_chars(text, text + sizeof text, AAbsValue, std::chars_format::scientific).ptr;
    const std::size_t count = ReadScientific(text, end, digits, exponent);
    if (count <= 15) return count;
    // The digits past the fifteenth in hundredths of the fifteenth's place.
    const int past = (digits[15] - '0') * 10 + (count > 16 ? digits[16] - '0' : 0);
    if (past < 50) return 15;
    if (past > 50) {
      std::size_t i = 15;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i > 0) {
        ++digits[i - 1];
      } else {
        digits[0] = '1';  // 9.99...9 became 10
        ++exponent;
      }
      return 15;
    }
  }
  const char* const end =
      std::to_chars(text, text + sizeof text, AAbsValue, std::chars_format::scientific, 14).ptr;
  return ReadScientific(text, end, digits, exponent);
}

}  // namespace

// Parse with "." for the point: from_chars checks the text as it reads it, once the sign is off
// and what it takes beyond the rules (its "inf" and "nan") is turned away by the first character.
std::optional<double> ParseWithDot(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view plain =
      !text.empty() && (text.front() == '-' || text.front() == '+') ? text.substr(1) : text;
  if (plain.empty() || !(IsDigit(plain.front()) || plain.front() == '.')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (end != plain.data() + plain.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too small to hold reads as zero; too large is no number at all.
    const size_t e = plain.find_first_of("eE");
    if (e == std::string_view::npos || e + 1 >= plain.size() || plain[e + 1] != '-') {
      return std::nullopt;
    }
    value = 0;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<double> Parse(std::string_view AText, const TFormatSettings& ASettings) {
  const std::string_view text = text::TrimControls(AText);
  const std::string_view point = ASettings.DecimalSeparator;
  if (point == ".") return ParseWithDot(text);
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digitsStart = i;
  int mantissaDigits = 0;
  size_t pointAt = std::string_view::npos;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      ++i;
      ++mantissaDigits;
    } else if (pointAt == std::string_view::npos && !point.empty() &&
               text.substr(i, point.size()) == point) {
      pointAt = i;
      i += point.size();
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  bool exponentNegative = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    int exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  // The text is valid; from_chars reads it once the sign is off and the point is ".".
  const bool negative = text.front() == '-';
  std::string_view plain = text.substr(digitsStart);
  std::string copy;
  if (pointAt != std::string_view::npos && point != ".") {
    copy = std::string(text.substr(digitsStart, pointAt - digitsStart)) + "." +
           std::string(text.substr(pointAt + point.size()));
    plain = copy;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (end != plain.data() + plain.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too small to hold reads as zero; too large is no number at all.
    if (!exponentNegative) return std::nullopt;
    value = 0;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string General(double AValue, const TFormatSettings& ASettings) {
  if (!std::isfinite(AValue)) return NonFinite(AValue);
  if (AValue == 0) return "0";
  char digits[kDigitsRoom];
  int exponent = 0;
  std::size_t count = RoundedTo15(std::fabs(AValue), digits, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  const std::string& point = ASettings.DecimalSeparator;
  const bool withExponent = exponent > 14 || exponent < -5;
  const auto whole = static_cast<std::size_t>(exponent + 1);          // digits before the point
  const auto leadingZeros = static_cast<std::size_t>(-exponent - 1);  // after "0." when below 1
  // Laid out in a buffer with room to spare, so that digits and zeros go in sixteen at a time
  // and only the string's own copy is of the exact length; on the stack unless the separator is
  // unusually long.
  char onStack[96];
  std::vector<char> onHeap;
  char* const text =
      point.size() <= 32 ? onStack : (onHeap.resize(64 + point.size()), onHeap.data());
  char* o = text;
  const auto putPoint = [&o, &point] {
    std::memcpy(o, point.data(), point.size());
    o += point.size();
  };
  if (AValue < 0) *o++ = '-';
  if (withExponent) {
    *o++ = digits[0];
    if (count > 1) {
      putPoint();
      std::memcpy(o, digits + 1, 16);
      o += count - 1;
    }
    *o++ = 'E';
    o = std::to_chars(o, o + 8, exponent).ptr;
  } else if (exponent < 0) {
    *o++ = '0';
    putPoint();
    std::memcpy(o, "0000", 4);  // -5 at the least: four zeros at most
    o += leadingZeros;
    std::memcpy(o, digits, 16);
    o += count;
  } else if (count <= whole) {
    std::memcpy(o, digits, 16);
    std::memcpy(o + count, "0000000000000000", 16);  // the zeros up to the point
    o += whole;
  } else {
    std::memcpy(o, digits, 16);
    o += whole;
    putPoint();
    std::memcpy(o, digits + whole, 16);
    o += count - whole;
  }
  return std::string(text, static_cast<std::size_t>(o - text));
}

std::string Mask(std::string_view AMask, double AValue, const TFormatSettings& ASettings) {
  if (!std::isfinite(AValue)) return NonFinite(AValue);
  if (AMask.empty()) return General(AValue, ASettings);
  const std::vector<std::string_view> sections = SplitSections(AMask);
  const bool negative = AValue < 0;
  const double absValue = std::fabs(AValue);
  const bool ownNegative = negative && sections.size() > 1 && !sections[1].empty();
  const Section first = ParseSection(ownNegative ? sections[1] : sections[0]);
  const Rendered rendered = Render(first, absValue, ASettings);
  if (rendered.all_zero && sections.size() > 2 && !sections[2].empty())
    return Render(ParseSection(sections[2]), 0.0, ASettings).text;
  // A negative value that shows as zero loses its sign.
  if (negative && !ownNegative && !rendered.all_zero) return "-" + rendered.text;
  return rendered.text;
}

}  // namespace tessaly::float_format
