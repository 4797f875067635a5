#include "library/formats/windows_languages.h"

#include <gtest/gtest.h>

namespace tessaly::windows_language {
namespace {

TEST(WindowsLanguages, LocaleNamesGiveTheirIdentifier) {
  const std::pair<const char*, std::optional<uint16_t>> cases[] = {
      {"en-US", 0x0409},
      {"de_DE.UTF-8", 0x0407},
      {"de_CH.utf8@euro", 0x0807},
      {"pt_BR", 0x0416},
      {"PT-pt", 0x0816},  // case does not matter
      {"zh_TW.Big5", 0x0404},
      {"sr-Cyrl-RS", 0x281A},
      {"fr", 0x040C},  // a bare language: its default country
      {"nb_NO.UTF-8", 0x0414},
      {"C", std::nullopt},
      {"POSIX", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"", std::nullopt},
      {"xx_YY", std::nullopt},
  };
  for (const auto& [locale, id] : cases) EXPECT_EQ(FromLocaleName(locale), id) << locale;
}

TEST(WindowsLanguages, EveryLocaleNameLeadsBackToItsName) {
  // The names of a few identifiers found through their locale names: table entries line up.
  EXPECT_EQ(Name(*FromLocaleName("cy_GB")), "Welsh (United Kingdom)");
  EXPECT_EQ(Name(*FromLocaleName("es_419")), "Spanish (Latin America)");
  EXPECT_EQ(Name(*FromLocaleName("ja_JP.eucJP")), "Japanese (Japan)");
}

}  // namespace
}  // namespace tessaly::windows_language
