#include "app/session/report_line.h"

#include <cstdio>

namespace tessaly::app {
namespace {

std::string Escaped(const char* format, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

std::string ReportLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = [&](std::size_t k) {
      return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      line += Escaped("\\x%02X", c);
    } else if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
      // U+0080..U+009F in UTF-8; U+0085 ends a line for some viewers.
      line += Escaped("\\u%04X", next(1));
      ++i;
    } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
      // U+2028 and U+2029, line breaks to Qt's text panes.
      line += Escaped("\\u%04X", 0x2000 + next(2) - 0x80);
      i += 2;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line;
}

}  // namespace tessaly::app
