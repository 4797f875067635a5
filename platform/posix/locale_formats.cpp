#include "platform/locale_formats.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>
#include <utility>

namespace tessaly::platform {

namespace {

// Owns a locale object made from the process's environment (LC_ALL, LC_TIME, LANG).
class OwnLocale {
 public:
  OwnLocale() {
    constexpr int kMask = LC_TIME_MASK | LC_MONETARY_MASK;
    locale_ = newlocale(kMask, "", nullptr);
    if (locale_ == nullptr) locale_ = newlocale(kMask, "C", nullptr);
  }
  ~OwnLocale() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  OwnLocale(const OwnLocale&) = delete;
  OwnLocale& operator=(const OwnLocale&) = delete;

  std::string Item(nl_item item) const {
    if (locale_ == nullptr) return {};
    const char* text = nl_langinfo_l(item, locale_);
    return text != nullptr ? text : "";
  }

 private:
  locale_t locale_ = nullptr;
};

void AppendLiteral(std::string& out, std::string_view literal) {
  if (literal.empty()) return;
  const char quote = literal.find('"') == std::string_view::npos ? '"' : '\'';
  out += quote;
  out += literal;
  out += quote;
}

// One strftime conversion in the project's pattern notation; empty for those it has none of.
std::string_view PatternFor(char conversion) {
  static constexpr std::pair<char, std::string_view> kPatterns[] = {
      {'d', "dd"},       {'e', "d"},          {'m', "mm"},
      {'Y', "yyyy"},     {'y', "yy"},         {'b', "mmm"},
      {'h', "mmm"},      {'B', "mmmm"},       {'a', "ddd"},
      {'A', "dddd"},     {'H', "hh"},         {'I', "hh"},
      {'k', "h"},        {'l', "h"},          {'M', "nn"},
      {'S', "ss"},       {'p', "ampm"},       {'P', "ampm"},
      {'T', "hh:nn:ss"}, {'R', "hh:nn"},      {'r', "hh:nn:ss ampm"},
      {'D', "mm/dd/yy"}, {'F', "yyyy-mm-dd"},
  };
  for (const auto& [letter, pattern] : kPatterns)
    if (letter == conversion) return pattern;
  return {};
}

// strftime conversions to the project's pattern notation; unknown ones are left out.
std::string FromStrftime(std::string_view format) {
  std::string out;
  std::string literal;
  auto flush = [&] {
    AppendLiteral(out, literal);
    literal.clear();
  };
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      literal += format[i];
      continue;
    }
    char c = format[++i];
    while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0') && i + 1 < format.size())
      c = format[++i];
    if (c == '%' || c == 'n' || c == 't') {
      literal += c == '%' ? '%' : c == 'n' ? '\n' : '\t';
      continue;
    }
    const std::string_view piece = PatternFor(c);
    if (piece.empty()) continue;
    flush();
    out += piece;
  }
  flush();
  return out;
}

}  // namespace

LocaleDateNames SystemLocaleDateNames() {
  const OwnLocale locale;
  LocaleDateNames names;
  for (int i = 0; i < 12; ++i) {
    names.short_month_names[i] = locale.Item(ABMON_1 + i);
    names.long_month_names[i] = locale.Item(MON_1 + i);
  }
  for (int i = 0; i < 7; ++i) {
    names.short_day_names[i] = locale.Item(ABDAY_1 + i);
    names.long_day_names[i] = locale.Item(DAY_1 + i);
  }
  names.time_am = locale.Item(AM_STR);
  names.time_pm = locale.Item(PM_STR);
  names.long_date_format = FromStrftime(locale.Item(D_FMT));
  names.long_time_format = FromStrftime(locale.Item(T_FMT));
  // The first character only tells where the symbol goes.
  const std::string currency = locale.Item(CRNCYSTR);
  names.currency_string = currency.size() > 1 ? currency.substr(1) : std::string();
  return names;
}

}  // namespace tessaly::platform
