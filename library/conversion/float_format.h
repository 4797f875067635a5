#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/conversion/format_settings.h"

// Numbers to text and back with the separators of a TFormatSettings value, whatever the C
// library's locale is.
namespace tessaly::float_format {

// Blanks and control characters around the text are skipped; then an optional sign, digits with
// at most one decimal separator, and an optional exponent. Nothing else: no grouping characters.
std::optional<double> Parse(std::string_view AText, const TFormatSettings& ASettings);

// General format: up to 15 significant digits, scientific only for exponents above 14 or below -5.
std::string General(double AValue, const TFormatSettings& ASettings);

// The float mask notation: 0 # . , E+ E- e+ e-, ";" between the positive, negative and zero
// sections (any further section is left out), text in single or double quotes copied as it
// stands; an exponent has at most four digits.
std::string Mask(std::string_view AMask, double AValue, const TFormatSettings& ASettings);

}  // namespace tessaly::float_format
