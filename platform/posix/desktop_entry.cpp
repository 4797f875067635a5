#include "platform/posix/desktop_entry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "platform/os_error.h"
#include "platform/whole_file.h"

namespace tessaly::platform::posix {
namespace {

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// An absolute folder from the variable, or the default.
std::string Folder(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? std::string(value) : fallback;
}

std::vector<std::string> Folders(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string list = value && *value ? value : fallback;
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

// Characters an Exec argument may not hold outside quotes.
bool IsReserved(char c) {
  return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

}  // namespace

KeyFile KeyFile::Parse(std::string_view text) {
  KeyFile file;
  std::string group;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Line parsed{std::string(line), {}, {}};
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      group = std::string(line.substr(1, line.size() - 2));
    } else if (!line.empty() && line.front() != '#') {
      if (const size_t eq = line.find('='); eq != std::string_view::npos) {
        parsed.key = std::string(text::TrimBlanks(line.substr(0, eq)));
      }
    }
    parsed.group = group;
    file.lines_.push_back(std::move(parsed));
    start = end + 1;
  }
  return file;
}

std::string KeyFile::Serialize() const {
  std::string out;
  for (const auto& line : lines_) out += line.text + "\n";
  return out;
}

std::optional<std::string> KeyFile::Get(std::string_view group, std::string_view key) const {
  for (const auto& line : lines_) {
    if (line.group == group && line.key == key) {
      return std::string(
          text::TrimBlanks(std::string_view(line.text).substr(line.text.find('=') + 1)));
    }
  }
  return std::nullopt;
}

void KeyFile::Set(std::string_view group, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + std::string(value);
  std::optional<size_t> lastOfGroup;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].group != group) continue;
    if (lines_[i].key == key) {
      lines_[i].text = text;
      return;
    }
    // Blank lines that end a group belong before the next group, not after the new key.
    if (!lines_[i].text.empty()) lastOfGroup = i;
  }
  Line line{text, std::string(group), std::string(key)};
  if (lastOfGroup) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*lastOfGroup) + 1, std::move(line));
    return;
  }
  if (!lines_.empty() && !lines_.back().text.empty())
    lines_.push_back({"", lines_.back().group, {}});
  lines_.push_back({"[" + std::string(group) + "]", std::string(group), {}});
  lines_.push_back(std::move(line));
}

bool KeyFile::Remove(std::string_view group, std::string_view key) {
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (it->group == group && it->key == key) {
      lines_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::string> KeyFile::Keys(std::string_view group) const {
  std::vector<std::string> keys;
  for (const auto& line : lines_) {
    if (line.group == group && !line.key.empty()) keys.push_back(line.key);
  }
  return keys;
}

bool FitsOnOneLine(std::string_view text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string EscapeValue(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == ' ' && i == 0) {
      out += "\\s";  // a blank at the start would be taken for the blank after "="
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (const char c = value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += '\\', out += c;  // kept for the list and Exec rules to read
    }
  }
  return out;
}

std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> entries;
  std::string current;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
      current += "\\;";
      ++i;
    } else if (value[i] == ';') {
      if (!current.empty()) entries.push_back(std::move(current));
      current.clear();
    } else {
      current += value[i];
    }
  }
  if (!current.empty()) entries.push_back(std::move(current));
  return entries;
}

std::string JoinList(const std::vector<std::string>& entries) {
  std::string out;
  for (const auto& e : entries) out += e + ";";
  return out;
}

std::string ExecArgument(std::string_view argument, bool alwaysQuote) {
  bool quote = alwaysQuote || argument.empty();
  for (const char c : argument) quote = quote || IsReserved(c);
  std::string out;
  if (quote) out += '"';
  for (const char c : argument) {
    if (c == '%') {
      out += "%%";
    } else {
      if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
      out += c;
    }
  }
  if (quote) out += '"';
  return out;
}

std::vector<std::string> SplitExec(std::string_view exec) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size()) {
        current += exec[++i];
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = inArg = true;
    } else if (c == ' ' || c == '\t') {
      if (inArg) args.push_back(std::move(current)), current.clear(), inArg = false;
    } else {
      current += c, inArg = true;
    }
  }
  if (quoted) return {};
  if (inArg) args.push_back(std::move(current));
  return args;
}

std::optional<std::string> ReadTextFile(const std::string& path, int* error) {
  int ignored = 0;
  int& reason = error != nullptr ? *error : ignored;
  try {
    std::string bytes = ReadWholeFile(path, kLongestTextFile);
    reason = 0;
    return bytes;
  } catch (const FileTooLarge&) {
    reason = EFBIG;
  } catch (const IoError& e) {
    // A folder is no text file either.
    reason = e.OsCode() == EISDIR ? ENODEV : e.OsCode();
  }
  return std::nullopt;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes, unsigned mode,
                        bool createFolder) {
  const std::filesystem::path file(path);
  if (createFolder) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) ThrowOsError(ec.value());
  }
  std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) ThrowLastOsError();
  int failure = 0;
  for (size_t done = 0; failure == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) failure = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (failure == 0 && fchmod(fd, mode) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temp.c_str());
    ThrowOsError(failure);
  }
}

std::string DataHome() {
  return Folder("XDG_DATA_HOME", Home() + "/.local/share");
}

std::string ConfigHome() {
  return Folder("XDG_CONFIG_HOME", Home() + "/.config");
}

std::vector<std::string> DataDirs() {
  return Folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string> ConfigDirs() {
  return Folders("XDG_CONFIG_DIRS", "/etc/xdg");
}

}  // namespace tessaly::platform::posix
