#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The text of an INI file, kept line by line so that a change touches only its own line.
// Reads what Windows programs write: CRLF or LF line ends, a byte order mark (UTF-8 or UTF-16),
// UTF-8 or 8-bit Windows-1252 text. Sections and keys match without regard to letter case.
class IniDocument {
 public:
  enum class Encoding { kUtf8, kWindows1252, kUtf16Le };

  static IniDocument Parse(std::string_view bytes);
  // The file's bytes: the same encoding, byte order mark and line ends as were read. Text that
  // Windows-1252 cannot hold turns a Windows-1252 file into UTF-8.
  std::string Serialize() const;

  Encoding FileEncoding() const { return encoding_; }

  // The value of the first such key in the first section of that name: blanks around it and one
  // pair of enclosing quotes removed. A line "=value" is a key with an empty name. Empty optional
  // for a missing section or key. Set and Remove address the same first section.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's line, or adds the key at the end of the section, or adds the section at
  // the end of the file. Every other line stays as it was.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line and keeps the section line. False when there was no such key.
  bool Remove(std::string_view section, std::string_view key);

 private:
  struct Line {
    std::string text;  // UTF-8, without its line end
    std::string end;   // "\r\n", "\n", "\r" or "" for an unterminated last line
  };
  enum class Kind { kOther, kSection, kKey };
  struct Parsed {
    Kind kind = Kind::kOther;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
  };
  static Parsed ParseLine(const std::string& text);
  // Index of the key's line, if any.
  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;
  std::string LineEnd() const;

  Encoding encoding_ = Encoding::kUtf8;
  std::string bom_;  // the byte order mark as found, written back unchanged
  std::vector<Line> lines_;
};

// An INI file on disk, opened by name; nothing touches the disk until a call does. Calls on any
// INI file from several threads of the process take turns, as the Windows profile functions do.
class TIniFile {
 public:
  explicit TIniFile(const std::string& AFileName);

  // The full path of the file.
  const std::string& FileName() const { return file_name_; }

  // The value, or ADefault for a missing or unreadable file, section or key. At most 2047
  // characters are returned. A file larger than 1 MiB is not read: as an unreadable one.
  std::string ReadString(std::string_view Section, std::string_view Ident,
                         std::string_view ADefault) const;
  // Sets the value, creating the file or section when missing; every other line is kept.
  // Throws Error("Unable to write to " + FileName()) when the file cannot be written (also for
  // a read-only file, for root too) or when the names or the value would break the file's
  // structure (a line break, "]" in a section name, "=" in a key, an empty name), and says so
  // for a file larger than 1 MiB. A failed write leaves the file as it was.
  void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
  // Removes the key and keeps the section line. Never reports a failure.
  void DeleteKey(std::string_view Section, std::string_view Ident) noexcept;

 private:
  std::string file_name_;
};

}  // namespace tessaly
