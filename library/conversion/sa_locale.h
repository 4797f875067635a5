#pragma once

#include <string>

#include "library/conversion/date_time.h"
#include "library/conversion/format_settings.h"

namespace tessaly {

using Extended = double;  // as on 64-bit Windows, where Extended is a double

// Numbers and dates to and from text with one fixed set of South African formats, whatever the
// machine's own settings: "." decimal point, "," grouping, dd/MM/yyyy dates, HH:mm times.
// A class of static functions only; every call builds its own settings.
class SA_Locale {
 public:
  SA_Locale() = delete;
  SA_Locale(const SA_Locale&) = delete;
  SA_Locale& operator=(const SA_Locale&) = delete;

  // Always throws Error("SA_Locale.Create - Cannot create an instance, ...").
  [[noreturn]] static SA_Locale Create();

  // The system locale's names and long formats, with the fixed separators and short formats.
  static TFormatSettings GetSouthAfricanFormats();

  // Throws Error("'<text>' is not a valid floating point value").
  static Extended StrToFloat(const std::string& AValue);
  static Extended StrToFloatDef(const std::string& AValue, Extended ADefault);
  static std::string FormatFloat(const std::string& AMask, Extended AValue);
  static std::string FloatToStr(Extended AValue);
  static std::string FormatDateTime(const std::string& AFormat, TDateTime ADateTime);
  // Throws Error("''<text>'' is not a valid date").
  static TDateTime StrToDate(const std::string& ADate);
  static std::string DateToStr(TDateTime ADate);
};

}  // namespace tessaly
