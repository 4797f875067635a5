#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Key files as the freedesktop desktop entry rules define them (desktop entries, mimeapps.list):
// [Group] lines and Key=Value lines, kept line by line so that an edit touches only its own
// line. Values are read and written in their escaped form; the helpers below convert.
namespace tessaly::platform::posix {

class KeyFile {
 public:
  static KeyFile Parse(std::string_view text);
  std::string Serialize() const;

  // The raw value of the first such key in the first group of that name.
  std::optional<std::string> Get(std::string_view group, std::string_view key) const;
  // Replaces the key's line, or adds it at the end of the group, or adds the group at the end.
  void Set(std::string_view group, std::string_view key, std::string_view value);
  bool Remove(std::string_view group, std::string_view key);
  // The keys of a group, in file order.
  std::vector<std::string> Keys(std::string_view group) const;

 private:
  struct Line {
    std::string text;
    std::string group;  // the group the line belongs to (for a group line: its own name)
    std::string key;    // empty for anything but a key line
  };
  std::vector<Line> lines_;
};

// A text that fits on one line of a key file: no line breaks or other control characters,
// which would end the value and start a key of their own.
bool FitsOnOneLine(std::string_view text);

// A string value with its backslash, blank-at-start and tab escaped, and back.
std::string EscapeValue(std::string_view text);
std::string UnescapeValue(std::string_view value);

// A list value ("a;b;") split into its entries (with "\;" kept), and joined again.
std::vector<std::string> SplitList(std::string_view value);
std::string JoinList(const std::vector<std::string>& entries);

// One argument of an Exec key, quoted where it holds a reserved character, with "%" doubled.
// `alwaysQuote` quotes a program path that has none.
std::string ExecArgument(std::string_view argument, bool alwaysQuote = false);
// An Exec value (unescaped) split into its arguments, quotes and escapes removed; field codes
// are kept as they are. Empty for a value with an unterminated quote.
std::vector<std::string> SplitExec(std::string_view exec);

// The most a key file, MIME package, glob list or shell link read here may hold: the largest
// real one, the system's whole MIME package, is about 2.5 MB.
inline constexpr size_t kLongestTextFile = 16 << 20;

// A whole regular file's bytes; none when it cannot be read, is not a regular file (a pipe or a
// device is never waited on or read) or holds more than kLongestTextFile bytes. `error`, when
// given, gets why: the errno, ENODEV for a file that is not regular, EFBIG for one too large.
std::optional<std::string> ReadTextFile(const std::string& path, int* error = nullptr);
// Puts a new file with these bytes and permissions at `path` in one step: made beside it, then
// renamed over it, so a symbolic link there is replaced rather than followed out of the folder.
// With `createFolder` a missing folder is made first. Failures throw IoError.
void WriteFileReplacing(const std::string& path, std::string_view bytes, unsigned mode,
                        bool createFolder);

// The user's and the system's folders of the XDG base directory rules; relative paths in the
// variables are ignored, as the rules require.
std::string DataHome();
std::string ConfigHome();
std::vector<std::string> DataDirs();
std::vector<std::string> ConfigDirs();

}  // namespace tessaly::platform::posix
