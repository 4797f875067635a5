/*
 * Translates between Windows language identifiers, their English names and locale names, all from
 * one constant table. Name goes from identifier to text: it tries an exact binary search through
 * Find, then lets NeutralName derive a name for an identifier that holds a language without a
 * country. FromLocaleName goes the other way, scanning the table by locale tag, first for the
 * whole tag and then for a bare language. The table is never written to, so there is no state to
 * set up and calls may come in any order.
 */
#include "library/formats/windows_languages.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace tessaly::windows_language {
namespace {

// One row of the table. Rows must stay in ascending order of `id` without duplicates, because Find
// searches by halves: a row out of place could make itself or its neighbours impossible to find,
// with no error at build or run time. The linear scans below also depend on the order, since they
// stop at the first row that fits.
struct Entry {
  uint16_t id;
  // Must not be a null pointer: the scans read its first character without a check, and use an
  // empty tag to tell the special identifiers from real languages.
  const char* tag;   // the locale name Windows gives it; empty for the special identifiers
  // For a real language, keep the form "Language (Country)" with a space before the bracket.
  // NeutralName cuts the text at the first " (" to get the language alone, so a row written
  // differently would carry its country into the neutral name.
  const char* name;  // as Windows shows it in English
};

// Every language identifier Windows names, ordered by identifier.
constexpr Entry kLanguages[] = {
    {0x0000, "", "Language Neutral"},
    {0x007F, "", "Invariant Language (Invariant Country)"},
    {0x0400, "", "Process Default Language"},
    {0x0401, "ar-SA", "Arabic (Saudi Arabia)"},
    {0x0402, "bg-BG", "Bulgarian (Bulgaria)"},
    {0x0403, "ca-ES", "Catalan (Catalan)"},
    {0x0404, "zh-TW", "Chinese (Traditional, Taiwan)"},
    {0x0405, "cs-CZ", "Czech (Czech Republic)"},
    {0x0406, "da-DK", "Danish (Denmark)"},
    {0x0407, "de-DE", "German (Germany)"},
    {0x0408, "el-GR", "Greek (Greece)"},
    {0x0409, "en-US", "English (United States)"},
    {0x040A, "es-ES_tradnl", "Spanish (Spain, Traditional Sort)"},
    {0x040B, "fi-FI", "Finnish (Finland)"},
    {0x040C, "fr-FR", "French (France)"},
    {0x040D, "he-IL", "Hebrew (Israel)"},
    {0x040E, "hu-HU", "Hungarian (Hungary)"},
    {0x040F, "is-IS", "Icelandic (Iceland)"},
    {0x0410, "it-IT", "Italian (Italy)"},
    {0x0411, "ja-JP", "Japanese (Japan)"},
    {0x0412, "ko-KR", "Korean (Korea)"},
    {0x0413, "nl-NL", "Dutch (Netherlands)"},
    {0x0414, "nb-NO", "Norwegian, Bokmål (Norway)"},
    {0x0415, "pl-PL", "Polish (Poland)"},
    {0x0416, "pt-BR", "Portuguese (Brazil)"},
    {0x0417, "rm-CH", "Romansh (Switzerland)"},
    {0x0418, "ro-RO", "Romanian (Romania)"},
    {0x0419, "ru-RU", "Russian (Russia)"},
    {0x041A, "hr-HR", "Croatian (Croatia)"},
    {0x041B, "sk-SK", "Slovak (Slovakia)"},
    {0x041C, "sq-AL", "Albanian (Albania)"},
    {0x041D, "sv-SE", "Swedish (Sweden)"},
    {0x041E, "th-TH", "Thai (Thailand)"},
    {0x041F, "tr-TR", "Turkish (Turkey)"},
    {0x0420, "ur-PK", "Urdu (Islamic Republic of Pakistan)"},
    {0x0421, "id-ID", "Indonesian (Indonesia)"},
    {0x0422, "uk-UA", "Ukrainian (Ukraine)"},
    {0x0423, "be-BY", "Belarusian (Belarus)"},
    {0x0424, "sl-SI", "Slovenian (Slovenia)"},
    {0x0425, "et-EE", "Estonian (Estonia)"},
    {0x0426, "lv-LV", "Latvian (Latvia)"},
    {0x0427, "lt-LT", "Lithuanian (Lithuania)"},
    {0x0428, "tg-Cyrl-TJ", "Tajik (Cyrillic, Tajikistan)"},
    {0x0429, "fa-IR", "Persian (Iran)"},
    {0x042A, "vi-VN", "Vietnamese (Vietnam)"},
    {0x042B, "hy-AM", "Armenian (Armenia)"},
    {0x042C, "az-Latn-AZ", "Azerbaijani (Latin, Azerbaijan)"},
    {0x042D, "eu-ES", "Basque (Basque)"},
    {0x042E, "hsb-DE", "Upper Sorbian (Germany)"},
    {0x042F, "mk-MK", "Macedonian (North Macedonia)"},
    {0x0430, "st-ZA", "Sesotho (South Africa)"},
    {0x0431, "ts-ZA", "Xitsonga (South Africa)"},
    {0x0432, "tn-ZA", "Setswana (South Africa)"},
    {0x0433, "ve-ZA", "Venda (South Africa)"},
    {0x0434, "xh-ZA", "isiXhosa (South Africa)"},
    {0x0435, "zu-ZA", "isiZulu (South Africa)"},
    {0x0436, "af-ZA", "Afrikaans (South Africa)"},
    {0x0437, "ka-GE", "Georgian (Georgia)"},
    {0x0438, "fo-FO", "Faroese (Faroe Islands)"},
    {0x0439, "hi-IN", "Hindi (India)"},
    {0x043A, "mt-MT", "Maltese (Malta)"},
    {0x043B, "se-NO", "Sami, Northern (Norway)"},
    {0x043D, "yi-001", "Yiddish (World)"},
    {0x043E, "ms-MY", "Malay (Malaysia)"},
    {0x043F, "kk-KZ", "Kazakh (Kazakhstan)"},
    {0x0440, "ky-KG", "Kyrgyz (Kyrgyzstan)"},
    {0x0441, "sw-KE", "Kiswahili (Kenya)"},
    {0x0442, "tk-TM", "Turkmen (Turkmenistan)"},
    {0x0443, "uz-Latn-UZ", "Uzbek (Latin, Uzbekistan)"},
    {0x0444, "tt-RU", "Tatar (Russia)"},
    {0x0445, "bn-IN", "Bengali (India)"},
    {0x0446, "pa-IN", "Punjabi (India)"},
    {0x0447, "gu-IN", "Gujarati (India)"},
    {0x0448, "or-IN", "Odia (India)"},
    {0x0449, "ta-IN", "Tamil (India)"},
    {0x044A, "te-IN", "Telugu (India)"},
    {0x044B, "kn-IN", "Kannada (India)"},
    {0x044C, "ml-IN", "Malayalam (India)"},
    {0x044D, "as-IN", "Assamese (India)"},
    {0x044E, "mr-IN", "Marathi (India)"},
    {0x044F, "sa-IN", "Sanskrit (India)"},
    {0x0450, "mn-MN", "Mongolian (Cyrillic, Mongolia)"},
    {0x0451, "bo-CN", "Tibetan (PRC)"},
    {0x0452, "cy-GB", "Welsh (United Kingdom)"},
    {0x0453, "km-KH", "Khmer (Cambodia)"},
    {0x0454, "lo-LA", "Lao (Lao P.D.R.)"},
    {0x0455, "my-MM", "Burmese (Myanmar)"},
    {0x0456, "gl-ES", "Galician (Galician)"},
    {0x0457, "kok-IN", "Konkani (India)"},
    {0x0458, "mni-IN", "Manipuri (India)"},
    {0x0459, "sd-Deva-IN", "Sindhi (Devanagari, India)"},
    {0x045A, "syr-SY", "Syriac (Syria)"},
    {0x045B, "si-LK", "Sinhala (Sri Lanka)"},
    {0x045C, "chr-Cher-US", "Cherokee (Cherokee, United States)"},
    {0x045D, "iu-Cans-CA", "Inuktitut (Syllabics, Canada)"},
    {0x045E, "am-ET", "Amharic (Ethiopia)"},
    {0x045F, "tzm-Arab-MA", "Central Atlas Tamazight (Arabic, Morocco)"},
    {0x0460, "ks-Arab", "Kashmiri (Perso-Arabic)"},
    {0x0461, "ne-NP", "Nepali (Nepal)"},
    {0x0462, "fy-NL", "Frisian (Netherlands)"},
    {0x0463, "ps-AF", "Pashto (Afghanistan)"},
    {0x0464, "fil-PH", "Filipino (Philippines)"},
    {0x0465, "dv-MV", "Divehi (Maldives)"},
    {0x0466, "bin-NG", "Edo (Nigeria)"},
    {0x0467, "ff-NG", "Fulah (Nigeria)"},
    {0x0468, "ha-Latn-NG", "Hausa (Latin, Nigeria)"},
    {0x0469, "ibb-NG", "Ibibio (Nigeria)"},
    {0x046A, "yo-NG", "Yoruba (Nigeria)"},
    {0x046B, "quz-BO", "Quechua (Bolivia)"},
    {0x046C, "nso-ZA", "Sesotho sa Leboa (South Africa)"},
    {0x046D, "ba-RU", "Bashkir (Russia)"},
    {0x046E, "lb-LU", "Luxembourgish (Luxembourg)"},
    {0x046F, "kl-GL", "Greenlandic (Greenland)"},
    {0x0470, "ig-NG", "Igbo (Nigeria)"},
    {0x0471, "kr-Latn-NG", "Kanuri (Latin, Nigeria)"},
    {0x0472, "om-ET", "Oromo (Ethiopia)"},
    {0x0473, "ti-ET", "Tigrinya (Ethiopia)"},
    {0x0474, "gn-PY", "Guarani (Paraguay)"},
    {0x0475, "haw-US", "Hawaiian (United States)"},
    {0x0476, "la-VA", "Latin (Vatican City)"},
    {0x0477, "so-SO", "Somali (Somalia)"},
    {0x0478, "ii-CN", "Yi (PRC)"},
    {0x0479, "pap-029", "Papiamento (Caribbean)"},
    {0x047A, "arn-CL", "Mapudungun (Chile)"},
    {0x047C, "moh-CA", "Mohawk (Mohawk)"},
    {0x047E, "br-FR", "Breton (France)"},
    {0x0480, "ug-CN", "Uyghur (PRC)"},
    {0x0481, "mi-NZ", "Maori (New Zealand)"},
    {0x0482, "oc-FR", "Occitan (France)"},
    {0x0483, "co-FR", "Corsican (France)"},
    {0x0484, "gsw-FR", "Alsatian (France)"},
    {0x0485, "sah-RU", "Sakha (Russia)"},
    {0x0486, "qut-GT", "K'iche' (Guatemala)"},
    {0x0487, "rw-RW", "Kinyarwanda (Rwanda)"},
    {0x0488, "wo-SN", "Wolof (Senegal)"},
    {0x048C, "prs-AF", "Dari (Afghanistan)"},
    {0x0491, "gd-GB", "Scottish Gaelic (United Kingdom)"},
    {0x0492, "ku-Arab-IQ", "Central Kurdish (Iraq)"},
    {0x0800, "", "System Default Language"},
    {0x0801, "ar-IQ", "Arabic (Iraq)"},
    {0x0803, "ca-ES-valencia", "Valencian (Spain)"},
    {0x0804, "zh-CN", "Chinese (Simplified, PRC)"},
    {0x0807, "de-CH", "German (Switzerland)"},
    {0x0809, "en-GB", "English (United Kingdom)"},
    {0x080A, "es-MX", "Spanish (Mexico)"},
    {0x080C, "fr-BE", "French (Belgium)"},
    {0x0810, "it-CH", "Italian (Switzerland)"},
    {0x0813, "nl-BE", "Dutch (Belgium)"},
    {0x0814, "nn-NO", "Norwegian, Nynorsk (Norway)"},
    {0x0816, "pt-PT", "Portuguese (Portugal)"},
    {0x0818, "ro-MD", "Romanian (Moldova)"},
    {0x0819, "ru-MD", "Russian (Moldova)"},
    {0x081A, "sr-Latn-CS", "Serbian (Latin, Serbia and Montenegro (Former))"},
    {0x081D, "sv-FI", "Swedish (Finland)"},
    {0x0820, "ur-IN", "Urdu (India)"},
    {0x082C, "az-Cyrl-AZ", "Azerbaijani (Cyrillic, Azerbaijan)"},
    {0x082E, "dsb-DE", "Lower Sorbian (Germany)"},
    {0x0832, "tn-BW", "Setswana (Botswana)"},
    {0x083B, "se-SE", "Sami, Northern (Sweden)"},
    {0x083C, "ga-IE", "Irish (Ireland)"},
    {0x083E, "ms-BN", "Malay (Brunei Darussalam)"},
    {0x0843, "uz-Cyrl-UZ", "Uzbek (Cyrillic, Uzbekistan)"},
    {0x0845, "bn-BD", "Bengali (Bangladesh)"},
    {0x0846, "pa-Arab-PK", "Punjabi (Islamic Republic of Pakistan)"},
    {0x0849, "ta-LK", "Tamil (Sri Lanka)"},
    {0x0850, "mn-Mong-CN", "Mongolian (Traditional Mongolian, PRC)"},
    {0x0859, "sd-Arab-PK", "Sindhi (Islamic Republic of Pakistan)"},
    {0x085D, "iu-Latn-CA", "Inuktitut (Latin, Canada)"},
    {0x085F, "tzm-Latn-DZ", "Tamazight (Latin, Algeria)"},
    {0x0860, "ks-Deva-IN", "Kashmiri (Devanagari, India)"},
    {0x0861, "ne-IN", "Nepali (India)"},
    {0x0867, "ff-Latn-SN", "Fulah (Latin, Senegal)"},
    {0x086B, "quz-EC", "Quechua (Ecuador)"},
    {0x0873, "ti-ER", "Tigrinya (Eritrea)"},
    {0x0C00, "", "Custom Default Language"},
    {0x0C01, "ar-EG", "Arabic (Egypt)"},
    {0x0C04, "zh-HK", "Chinese (Traditional, Hong Kong S.A.R.)"},
    {0x0C07, "de-AT", "German (Austria)"},
    {0x0C09, "en-AU", "English (Australia)"},
    {0x0C0A, "es-ES", "Spanish (Spain, International Sort)"},
    {0x0C0C, "fr-CA", "French (Canada)"},
    {0x0C1A, "sr-Cyrl-CS", "Serbian (Cyrillic, Serbia and Montenegro (Former))"},
    {0x0C3B, "se-FI", "Sami, Northern (Finland)"},
    {0x0C50, "mn-Mong-MN", "Mongolian (Traditional Mongolian, Mongolia)"},
    {0x0C51, "dz-BT", "Dzongkha (Bhutan)"},
    {0x0C6B, "quz-PE", "Quechua (Peru)"},
    {0x1000, "", "Unspecified Custom Language"},
    {0x1001, "ar-LY", "Arabic (Libya)"},
    {0x1004, "zh-SG", "Chinese (Simplified, Singapore)"},
    {0x1007, "de-LU", "German (Luxembourg)"},
    {0x1009, "en-CA", "English (Canada)"},
    {0x100A, "es-GT", "Spanish (Guatemala)"},
    {0x100C, "fr-CH", "French (Switzerland)"},
    {0x101A, "hr-BA", "Croatian (Latin, Bosnia and Herzegovina)"},
    {0x103B, "smj-NO", "Sami, Lule (Norway)"},
    {0x105F, "tzm-Tfng-MA", "Central Atlas Tamazight (Tifinagh, Morocco)"},
    {0x1400, "", "User Interface Custom Default Language"},
    {0x1401, "ar-DZ", "Arabic (Algeria)"},
    {0x1404, "zh-MO", "Chinese (Traditional, Macao S.A.R.)"},
    {0x1407, "de-LI", "German (Liechtenstein)"},
    {0x1409, "en-NZ", "English (New Zealand)"},
    {0x140A, "es-CR", "Spanish (Costa Rica)"},
    {0x140C, "fr-LU", "French (Luxembourg)"},
    {0x141A, "bs-Latn-BA", "Bosnian (Latin, Bosnia and Herzegovina)"},
    {0x143B, "smj-SE", "Sami, Lule (Sweden)"},
    {0x1801, "ar-MA", "Arabic (Morocco)"},
    {0x1809, "en-IE", "English (Ireland)"},
    {0x180A, "es-PA", "Spanish (Panama)"},
    {0x180C, "fr-MC", "French (Monaco)"},
    {0x181A, "sr-Latn-BA", "Serbian (Latin, Bosnia and Herzegovina)"},
    {0x183B, "sma-NO", "Sami, Southern (Norway)"},
    {0x1C01, "ar-TN", "Arabic (Tunisia)"},
    {0x1C09, "en-ZA", "English (South Africa)"},
    {0x1C0A, "es-DO", "Spanish (Dominican Republic)"},
    {0x1C0C, "fr-029", "French (Caribbean)"},
    {0x1C1A, "sr-Cyrl-BA", "Serbian (Cyrillic, Bosnia and Herzegovina)"},
    {0x1C3B, "sma-SE", "Sami, Southern (Sweden)"},
    {0x2001, "ar-OM", "Arabic (Oman)"},
    {0x2009, "en-JM", "English (Jamaica)"},
    {0x200A, "es-VE", "Spanish (Venezuela)"},
    {0x200C, "fr-RE", "French (Réunion)"},
    {0x201A, "bs-Cyrl-BA", "Bosnian (Cyrillic, Bosnia and Herzegovina)"},
    {0x203B, "sms-FI", "Sami, Skolt (Finland)"},
    {0x2401, "ar-YE", "Arabic (Yemen)"},
    {0x2409, "en-029", "English (Caribbean)"},
    {0x240A, "es-CO", "Spanish (Colombia)"},
    {0x240C, "fr-CD", "French (Congo DRC)"},
    {0x241A, "sr-Latn-RS", "Serbian (Latin, Serbia)"},
    {0x243B, "smn-FI", "Sami, Inari (Finland)"},
    {0x2801, "ar-SY", "Arabic (Syria)"},
    {0x2809, "en-BZ", "English (Belize)"},
    {0x280A, "es-PE", "Spanish (Peru)"},
    {0x280C, "fr-SN", "French (Senegal)"},
    {0x281A, "sr-Cyrl-RS", "Serbian (Cyrillic, Serbia)"},
    {0x2C01, "ar-JO", "Arabic (Jordan)"},
    {0x2C09, "en-TT", "English (Trinidad and Tobago)"},
    {0x2C0A, "es-AR", "Spanish (Argentina)"},
    {0x2C0C, "fr-CM", "French (Cameroon)"},
    {0x2C1A, "sr-Latn-ME", "Serbian (Latin, Montenegro)"},
    {0x3001, "ar-LB", "Arabic (Lebanon)"},
    {0x3009, "en-ZW", "English (Zimbabwe)"},
    {0x300A, "es-EC", "Spanish (Ecuador)"},
    {0x300C, "fr-CI", "French (Côte d'Ivoire)"},
    {0x301A, "sr-Cyrl-ME", "Serbian (Cyrillic, Montenegro)"},
    {0x3401, "ar-KW", "Arabic (Kuwait)"},
    {0x3409, "en-PH", "English (Republic of the Philippines)"},
    {0x340A, "es-CL", "Spanish (Chile)"},
    {0x340C, "fr-ML", "French (Mali)"},
    {0x3801, "ar-AE", "Arabic (U.A.E.)"},
    {0x3809, "en-ID", "English (Indonesia)"},
    {0x380A, "es-UY", "Spanish (Uruguay)"},
    {0x380C, "fr-MA", "French (Morocco)"},
    {0x3C01, "ar-BH", "Arabic (Bahrain)"},
    {0x3C09, "en-HK", "English (Hong Kong SAR)"},
    {0x3C0A, "es-PY", "Spanish (Paraguay)"},
    {0x3C0C, "fr-HT", "French (Haiti)"},
    {0x4001, "ar-QA", "Arabic (Qatar)"},
    {0x4009, "en-IN", "English (India)"},
    {0x400A, "es-BO", "Spanish (Bolivia)"},
    {0x4409, "en-MY", "English (Malaysia)"},
    {0x440A, "es-SV", "Spanish (El Salvador)"},
    {0x4809, "en-SG", "English (Singapore)"},
    {0x480A, "es-HN", "Spanish (Honduras)"},
    {0x4C09, "en-AE", "English (United Arab Emirates)"},
    {0x4C0A, "es-NI", "Spanish (Nicaragua)"},
    {0x5009, "en-BH", "English (Bahrain)"},
    {0x500A, "es-PR", "Spanish (Puerto Rico)"},
    {0x5409, "en-EG", "English (Egypt)"},
    {0x540A, "es-US", "Spanish (United States)"},
    {0x5809, "en-JO", "English (Jordan)"},
    {0x580A, "es-419", "Spanish (Latin America)"},
    {0x5C09, "en-KW", "English (Kuwait)"},
    {0x5C0A, "es-CU", "Spanish (Cuba)"},
    {0x6009, "en-TR", "English (Turkey)"},
    {0x6409, "en-YE", "English (Yemen)"},
};

// An identifier packs two numbers: the low ten bits are the primary language and the upper six the
// sublanguage, which usually stands for a country or script. For 0x0807, German in Switzerland,
// the mask leaves 0x07 and the shift by ten used in FromLocaleName gives 2; 0x0407 shares the
// primary language but has sublanguage 1.
constexpr uint16_t PrimaryOf(uint16_t id) {
  return id & 0x3FF;
}

// Exact lookup by binary search. The result points into the constant table, so it stays valid for
// the whole run and must not be freed; null means that no row has this identifier. No nearby or
// related language is substituted here, which leaves fallbacks to the callers.
const Entry* Find(uint16_t id) {
  const auto it = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), id,
                                   [](const Entry& e, uint16_t v) { return e.id < v; });
  // The search yields the first row whose identifier is not below `id`, which need not be a match:
  // 0x043C has no row and lands on 0x043D, Yiddish. Hence the comparison. The test against the end
  // has to come first, since an `id` above the last row gives an iterator that must not be
  // dereferenced.
  return it != std::end(kLanguages) && it->id == id ? it : nullptr;
}

// A primary language on its own (sublanguage 0) is named after its default country's entry,
// without the country.
std::string NeutralName(uint16_t primary) {
  // These two are answered before the lookup because cutting at the bracket would not be enough:
  // rows 0x0414 and 0x043B would leave "Norwegian, Bokmål" and "Sami, Northern", which name one
  // variety and not the language as a whole.
  if (primary == 0x14) return "Norwegian";  // the default entry names Bokmål
  if (primary == 0x3B) return "Sami";       // the default entry names Northern Sami
  // Setting bit 10 turns sublanguage 0 into sublanguage 1, the default country: 0x07 becomes
  // 0x0407, "German (Germany)", which is later cut to "German".
  const Entry* entry = Find(static_cast<uint16_t>(0x0400 | primary));
  if (!entry) {
    // Some languages have no row with sublanguage 1. Irish is one: 0x3C leads to 0x043C, which is
    // not in the table, so the scan takes the first row with the same primary language, 0x083C,
    // "Irish (Ireland)". Any country will do, as it is cut off below. Rows with an empty tag are
    // passed over because their names are not those of languages.
    for (const auto& e : kLanguages) {
      if (e.tag[0] != '\0' && PrimaryOf(e.id) == primary) {
        entry = &e;
        break;
      }
    }
  }
  // An empty string tells Name that no row shares this primary language, so that it can give its
  // own answer for unknown identifiers.
  if (!entry) return {};
  const std::string name = entry->name;
  // If there were no bracket, `find` would return npos and `substr` would keep the whole name.
  // With several details in the brackets all of them go: "Chinese (Traditional, Taiwan)" becomes
  // "Chinese".
  return name.substr(0, name.find(" ("));
}

}  // namespace

// Always returns some text, so a caller can show the result without testing it. The exact row
// comes first, which also lets the special identifiers keep their own names: 0x007F has no
// sublanguage bits either, but is found here and never treated as a bare language.
std::string Name(uint16_t language) {
  if (const Entry* e = Find(language)) return e->name;
  // Equal to its own primary part means that the sublanguage bits are zero. Only then is the
  // country left out of the name: 0x0007 gives "German", while 0x7C07, which has no row but does
  // carry a sublanguage, is reported as unknown and not passed off as plain German.
  if (language != 0 && language == PrimaryOf(language)) {
    if (auto name = NeutralName(language); !name.empty()) return name;
  }
  return "Unknown language";
}

// Takes a POSIX locale name or a Windows style tag and gives the identifier of the matching row.
// The result is empty when the name states no language or the table has no match, so the caller
// has to choose its own default.
std::optional<uint16_t> FromLocaleName(std::string_view locale) {
  // "de_DE.UTF-8@euro" -> "de-DE"
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  // The cut above works with either, both or neither of the separators present: a missing one
  // gives npos, the largest value, so the smaller position wins, and npos for both keeps the whole
  // text. In the example the dot at 5 comes before the at sign at 11, leaving five characters.
  std::string tag(locale);
  std::replace(tag.begin(), tag.end(), '_', '-');
  // "C" and "POSIX" are the standard locales that stand for no language. Testing after the cut
  // also catches forms such as "C.UTF-8". An empty tag has to leave here too, because the bare
  // language scan below would otherwise match it with the empty tags of the special identifiers.
  if (tag.empty() || tag == "C" || tag == "POSIX") return std::nullopt;
  // The whole tag is tried first, so that a stated country is respected: "de-CH" gives 0x0807 and
  // not the default 0x0407. Case is ignored, so "DE_ch" gives the same.
  for (const auto& e : kLanguages) {
    if (e.tag[0] != '\0' && text::EqualIgnoringAsciiCase(e.tag, tag)) return e.id;
  }
  // A bare language ("de") stands for its default country, as Windows' sublanguage 1 does.
  if (tag.find('-') == std::string::npos) {
    // Compares the whole part before the first hyphen, not just a prefix, so "fi" finds "fi-FI"
    // and does not stop at "fil-PH". The shift leaves the sublanguage, and asking for 1 makes "de"
    // give 0x0407 although rows for Switzerland, Austria and others share the language. Tags with
    // a script work as well: "uz" finds "uz-Latn-UZ", 0x0443.
    for (const auto& e : kLanguages) {
      const std::string_view t = e.tag;
      if (text::EqualIgnoringAsciiCase(t.substr(0, t.find('-')), tag) && (e.id >> 10) == 1)
        return e.id;
    }
  }
  // Also reached by a tag with a country that matched no row: it is not shortened to its language,
  // so "de-XX" gives an empty result, not 0x0407.
  return std::nullopt;
}

}  // namespace tessaly::windows_language
