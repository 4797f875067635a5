#include "library/files/ini_file.h"

#include <cstdint>
#include <filesystem>
#include <mutex>

#include "base/errors.h"
#include "base/text.h"
#include "platform/file_rewrite.h"
#include "platform/whole_file.h"

namespace tessaly {
namespace {

// Longest value a read returns, in UTF-16 code units (the Windows profile buffer less its null).
constexpr size_t kMaxValue = 2047;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t need;
    char32_t cp, min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      need = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      need = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      need = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (s.size() - i <= need) return false;
    for (size_t k = 1; k <= need; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += need + 1;
  }
  return true;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  for (char16_t u : text::Utf8ToUtf16(utf8)) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return text::SameIgnoringCase(a, b);
}

bool HasAny(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

const std::string_view kBreaks("\r\n\0", 3);

bool ValidSection(std::string_view section) {
  return !section.empty() && !HasAny(section, kBreaks) && !HasAny(section, "]");
}

bool ValidKey(std::string_view key) {
  return !key.empty() && !HasAny(key, kBreaks) && !HasAny(key, "=") && key.front() != '[' &&
         key.front() != ';';
}

std::string CutToMaxValue(std::string value) {
  auto units = text::Utf8ToUtf16(value);
  if (units.size() <= kMaxValue) return value;
  units.resize(kMaxValue);
  if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
  return text::Utf16ToUtf8(units);
}

// Every read and every read-change-write of INI files in this process goes through one lock, so
// two writers of the same file never lose each other's change.
std::mutex& ProfileLock() {
  static std::mutex lock;
  return lock;
}

// The largest file read. Values are at most kMaxValue characters and a real file is a few KB;
// 1 MiB leaves room for any file a person or program writes, while a huge (or sparse) file is
// refused before it is read whole into memory.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 20;

enum class ReadResult { kMissing, kRead, kUnreadable, kTooLarge };

ReadResult ReadAll(const std::filesystem::path& path, std::string& bytes) {
  std::error_code ec;
  if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
    return ReadResult::kMissing;
  try {
    bytes = platform::ReadWholeFile(path, kMaxFileSize);
    return ReadResult::kRead;
  } catch (const platform::FileTooLarge&) {
    return ReadResult::kTooLarge;
  } catch (const std::exception&) {
    return ReadResult::kUnreadable;
  }
}

}  // namespace

// ---- IniDocument ---------------------------------------------------------------------------

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  std::string text;
  if (bytes.starts_with(kUtf16LeBom)) {
    doc.bom_ = kUtf16LeBom;
    doc.encoding_ = Encoding::kUtf16Le;
    text = text::Utf16BytesToUtf8(bytes.substr(kUtf16LeBom.size()), text::ByteOrder::kLittleEndian);
  } else {
    if (bytes.starts_with(kUtf8Bom)) {
      doc.bom_ = kUtf8Bom;
      bytes.remove_prefix(kUtf8Bom.size());
    }
    // Without a byte order mark, only text that needs UTF-8 is taken for it: plain ASCII stays an
    // 8-bit ("ANSI") file, as Windows programs write and read them.
    const bool utf8 = IsValidUtf8(bytes) && (!doc.bom_.empty() || !text::IsAscii(bytes));
    doc.encoding_ = utf8 ? Encoding::kUtf8 : Encoding::kWindows1252;
    text = utf8 ? std::string(bytes) : text::Windows1252ToUtf8(bytes);
  }

  size_t at = 0;
  while (at < text.size()) {
    const size_t brk = text.find_first_of("\r\n", at);
    if (brk == std::string::npos) {
      doc.lines_.push_back({text.substr(at), ""});
      break;
    }
    const size_t endLength =
        (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1;
    doc.lines_.push_back({text.substr(at, brk - at), text.substr(brk, endLength)});
    at = brk + endLength;
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string text;
  for (const auto& line : lines_) text += line.text + line.end;
  switch (encoding_) {
    case Encoding::kUtf16Le:
      return bom_ + Utf8ToUtf16Le(text);
    case Encoding::kWindows1252:
      if (auto bytes = text::Utf8ToWindows1252(text)) return bom_ + *bytes;
      return bom_ + text;  // not reached: Set switches such a file to UTF-8
    case Encoding::kUtf8:
      break;
  }
  return bom_ + text;
}

IniDocument::Parsed IniDocument::ParseLine(const std::string& text) {
  Parsed p;
  const std::string_view t = text::TrimBlanks(text);
  if (t.empty() || t.front() == ';') return p;
  if (t.front() == '[') {
    p.kind = Kind::kSection;
    const size_t close = t.find(']');
    p.name =
        text::TrimBlanks(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
    return p;
  }
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return p;
  p.name = text::TrimBlanks(t.substr(0, eq));  // "=value" is a key whose name is empty
  p.kind = Kind::kKey;
  std::string_view value = text::TrimBlanks(t.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  p.value = value;
  return p;
}

std::optional<size_t> IniDocument::FindKey(std::string_view section, std::string_view key) const {
  // Only the first section of that name is looked at; a later one of the same name is never read
  // or changed, as with the Windows profile functions.
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Parsed p = ParseLine(lines_[i].text);
    if (p.kind == Kind::kSection) {
      if (inSection) return std::nullopt;
      inSection = SameName(p.name, section);
    } else if (p.kind == Kind::kKey && inSection && SameName(p.name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::string IniDocument::LineEnd() const {
  for (const auto& line : lines_)
    if (!line.end.empty()) return line.end;
  return "\r\n";
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const auto i = FindKey(text::TrimBlanks(section), text::TrimBlanks(key));
  if (!i) return std::nullopt;
  return ParseLine(lines_[*i].text).value;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = text::TrimBlanks(section);
  key = text::TrimBlanks(key);
  const std::string end = LineEnd();
  if (const auto i = FindKey(section, key)) {
    lines_[*i].text = ParseLine(lines_[*i].text).name + "=" + std::string(value);
  } else {
    // The new key goes after the last key of the first section of that name.
    std::optional<size_t> header, lastKey;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Parsed p = ParseLine(lines_[i].text);
      if (p.kind == Kind::kSection) {
        if (header) break;
        if (SameName(p.name, section)) header = i;
      } else if (p.kind == Kind::kKey && header) {
        lastKey = i;
      }
    }
    Line line{std::string(key) + "=" + std::string(value), end};
    if (header) {
      const size_t after = lastKey.value_or(*header);
      if (lines_[after].end.empty()) lines_[after].end = end;
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1, std::move(line));
    } else {
      if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
      lines_.push_back({"[" + std::string(section) + "]", end});
      lines_.push_back(std::move(line));
    }
  }
  if (encoding_ == Encoding::kWindows1252 &&
      (!text::Utf8ToWindows1252(section) || !text::Utf8ToWindows1252(key) ||
       !text::Utf8ToWindows1252(value))) {
    encoding_ = Encoding::kUtf8;
  }
}

bool IniDocument::Remove(std::string_view section, std::string_view key) {
  const auto i = FindKey(text::TrimBlanks(section), text::TrimBlanks(key));
  if (!i) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*i));
  return true;
}

// ---- TIniFile ------------------------------------------------------------------------------

TIniFile::TIniFile(const std::string& AFileName) : file_name_(AFileName) {
  std::error_code ec;
  auto full = std::filesystem::absolute(text::Utf8ToPath(AFileName), ec);
  if (!ec && !AFileName.empty()) file_name_ = text::PathToUtf8(full);
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                 std::string_view ADefault) const {
  std::string bytes;
  std::optional<std::string> value;
  std::unique_lock lock(ProfileLock());
  if (ReadAll(text::Utf8ToPath(file_name_), bytes) == ReadResult::kRead) {
    value = IniDocument::Parse(bytes).Get(Section, Ident);
  }
  lock.unlock();
  return CutToMaxValue(value ? std::move(*value) : std::string(ADefault));
}

void TIniFile::WriteString(std::string_view Section, std::string_view Ident,
                           std::string_view Value) {
  const std::string message = "Unable to write to " + file_name_;
  if (!ValidSection(text::TrimBlanks(Section)) || !ValidKey(text::TrimBlanks(Ident)) ||
      HasAny(Value, kBreaks)) {
    throw Error(message);
  }
  std::lock_guard lock(ProfileLock());
  std::string bytes;
  // A file that exists but cannot be read is never overwritten: its content would be lost.
  const ReadResult read = ReadAll(text::Utf8ToPath(file_name_), bytes);
  if (read == ReadResult::kUnreadable) throw Error(message);
  if (read == ReadResult::kTooLarge)
    throw Error(message + ": the file is larger than 1 MiB, more than an INI file holds");
  IniDocument doc = IniDocument::Parse(bytes);
  doc.Set(Section, Ident, Value);
  try {
    platform::RewriteFile(text::Utf8ToPath(file_name_), doc.Serialize());
  } catch (const IoError& e) {
    throw IoError(e.OsCode(), message);
  } catch (const std::exception&) {
    throw Error(message);
  }
}

void TIniFile::DeleteKey(std::string_view Section, std::string_view Ident) noexcept {
  try {
    std::lock_guard lock(ProfileLock());
    std::string bytes;
    if (ReadAll(text::Utf8ToPath(file_name_), bytes) != ReadResult::kRead) return;
    IniDocument doc = IniDocument::Parse(bytes);
    if (!doc.Remove(Section, Ident) || !platform::MayRewrite(text::Utf8ToPath(file_name_))) return;
    platform::RewriteFile(text::Utf8ToPath(file_name_), doc.Serialize());
  } catch (...) {
    // Removing a key is best effort, as with the Windows profile functions.
  }
}

}  // namespace tessaly
