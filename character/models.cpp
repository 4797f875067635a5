#include "character/models.h"

#include "base/errors.h"
#include "base/text.h"

namespace tessaly::character {
namespace {

// The class tag's first 17 characters are a fixed prefix; the class digits follow.
constexpr std::size_t kTagPrefixLength = 17;

// Two decimal digits, strictly: no sign, blank or other base is accepted.
std::uint32_t TwoDigitNumber(std::u16string_view digits) {
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (!isDigit(digits[0]) || !isDigit(digits[1])) {
    throw Error("''" + text::Utf16ToUtf8(digits) + "'' is not a valid integer value");
  }
  return (digits[0] - u'0') * 10u + (digits[1] - u'0');
}

}  // namespace

std::string_view SexName(std::uint32_t code) {
  return code < SexNames.size() ? SexNames[code] : std::string_view();
}

std::string_view DifficultyName(std::uint32_t code) {
  return code < DifficultyNames.size() ? DifficultyNames[code] : std::string_view();
}

std::string_view ClassName(std::uint32_t number) {
  return number >= 1 && number <= ClassNames.size() ? ClassNames[number - 1] : std::string_view();
}

std::string_view DualClassName(std::uint32_t first, std::uint32_t second) {
  if (first < 1 || first > DualClassNames.size()) return {};
  if (second < 1 || second > DualClassNames[0].size()) return {};
  return DualClassNames[first - 1][second - 1];
}

char BoolChar(std::uint8_t value) {
  return BoolChars[value != 0 ? 1 : 0];
}

void DecodeClassTag(TCharacterHeader& AHeader) {
  const std::u16string tag = text::Utf8ToUtf16(AHeader.Tag);
  const std::u16string_view digits = tag.size() > kTagPrefixLength
                                         ? std::u16string_view(tag).substr(kTagPrefixLength)
                                         : std::u16string_view();
  switch (digits.size()) {
    case 0:
      AHeader.Class1.clear();
      AHeader.Class2.clear();
      AHeader.DualName = "CLASSLESS";
      break;
    case 2: {
      const auto n = TwoDigitNumber(digits);
      AHeader.Class1 = ClassName(n);
      AHeader.Class2.clear();
      AHeader.DualName = AHeader.Class1;
      break;
    }
    case 4: {
      const auto a = TwoDigitNumber(digits.substr(0, 2));
      const auto b = TwoDigitNumber(digits.substr(2, 2));
      AHeader.Class1 = ClassName(a);
      AHeader.Class2 = ClassName(b);
      AHeader.DualName = DualClassName(a, b);
      break;
    }
    default:
      break;
  }
}

}  // namespace tessaly::character
