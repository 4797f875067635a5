#include "app/session/report_line.h"

#include <cstdio>

#include "app/session/wine_paths.h"
#include "platform/paths.h"

namespace tessaly::app {
namespace {

std::string Escaped(const char* format, unsigned value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Length of the valid UTF-8 sequence at the start of `text` and its code point; 0 when the first
// byte does not begin one (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a value past U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(0);
  std::size_t length;
  char32_t min;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Code points that end a line in some viewer or reorder the text around them.
bool ShownAsCodePoint(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string ReportLine(std::string_view text, char pathDelimiter) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), code);
    if (length == 0) {
      line += Escaped("\\x%02X", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (code == '\r') {
      line += "\\r";
    } else if (code == '\n') {
      line += "\\n";
    } else if (code == '\t') {
      line += "\\t";
    } else if (code == '\\' && pathDelimiter != '\\') {
      line += "\\\\";
    } else if (code < 0x20 || code == 0x7F) {
      line += Escaped("\\x%02X", static_cast<unsigned>(code));
    } else if (ShownAsCodePoint(code)) {
      line += Escaped("\\u%04X", static_cast<unsigned>(code));
    } else {
      line.append(text.substr(i, length));
    }
    i += length;
  }
  return line;
}

std::string ReportLine(std::string_view text) {
  return ReportLine(text, platform::PathDelimiter());
}

ReportPiece ReportPiece::Path(std::string_view path) {
  ReportPiece piece(path);
  piece.isPath = true;
  return piece;
}

ReportPiece ReportPiece::QuotedPath(std::string_view path) {
  ReportPiece piece = Path(path);
  piece.quoted = true;
  return piece;
}

std::string ReportLine(std::initializer_list<ReportPiece> pieces, char pathDelimiter) {
  std::string line;
  for (const auto& piece : pieces) {
    std::string shown;
    if (piece.isPath && wine::IsWindowsPath(piece.text)) {
      // Shown with "\" as the delimiter it is; one that needs any other escape is shown escaped
      // throughout, so that an escape inside it cannot pass for a delimiter and a name.
      shown = ReportLine(piece.text, '\\');
      if (shown != piece.text) shown = ReportLine(piece.text, pathDelimiter);
    } else {
      shown = ReportLine(piece.text, pathDelimiter);
    }
    line += piece.quoted ? "\"" + shown + "\"" : shown;
  }
  return line;
}

std::string ReportLine(std::initializer_list<ReportPiece> pieces) {
  return ReportLine(pieces, platform::PathDelimiter());
}

}  // namespace tessaly::app
