#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaly::app {

// A report line as it may be shown and logged: text from outside (character names, class tags,
// folder names, the loader's messages) can neither break it into several lines, fake lines or
// escapes of its own, nor turn the text around. Shown escaped are: CR, LF and tab as \r, \n and
// \t; other C0 controls and DEL as \xNN; each byte that is not part of valid UTF-8 as \xNN; the
// C1 controls, the line and paragraph separators and the bidirectional controls (U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069) as \uNNNN; a backslash as \\ unless it is `pathDelimiter`
// (on Windows every path holds it, and no file name can).
std::string ReportLine(std::string_view text, char pathDelimiter);

// The same with this system's path delimiter.
std::string ReportLine(std::string_view text);

// One piece of a report line: text, or a path the line names. A Windows path ("C:\...", as
// wine::IsWindowsPath reads it) is shown as it is, its backslashes single, when nothing else in it
// needs escaping: there every backslash is a delimiter, since no name in a Windows path can hold
// one (nor a control character). Any other path, and all text, is escaped as above, so a
// backslash that is no delimiter still shows doubled.
struct ReportPiece {
  ReportPiece(std::string_view text) : text(text) {}
  ReportPiece(const std::string& text) : text(text) {}
  ReportPiece(const char* text) : text(text) {}
  static ReportPiece Path(std::string_view path);
  // The path in double quotes.
  static ReportPiece QuotedPath(std::string_view path);

  std::string_view text;
  bool isPath = false;
  bool quoted = false;
};

// A report line made of pieces, each shown as the piece's kind asks.
std::string ReportLine(std::initializer_list<ReportPiece> pieces, char pathDelimiter);
std::string ReportLine(std::initializer_list<ReportPiece> pieces);

}  // namespace tessaly::app
