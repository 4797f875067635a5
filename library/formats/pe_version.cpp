#include "library/formats/pe_version.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <limits>

#include "base/little_endian.h"
#include "base/text.h"
#include "library/formats/windows_languages.h"

namespace tessaly::pe {
namespace {

// A VS_VERSIONINFO block is addressed by a 16-bit length, so it never exceeds this.
constexpr size_t kMaxVersionResource = 0xFFFF;
constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr uint32_t kRtVersion = 16;
constexpr uint32_t kVsVersionInfoId = 1;
constexpr uint32_t kHighBit = 0x80000000u;

// Random access to the bytes of a PE image; every read is all or nothing.
class Source {
 public:
  virtual ~Source() = default;
  virtual bool Read(uint64_t offset, void* out, size_t size) = 0;
};

class SpanSource : public Source {
 public:
  explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Read(uint64_t offset, void* out, size_t size) override {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    std::copy_n(bytes_.data() + offset, size, static_cast<uint8_t*>(out));
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
};

class FileSource : public Source {
 public:
  explicit FileSource(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
  bool IsOpen() const { return in_.is_open(); }
  bool Read(uint64_t offset, void* out, size_t size) override {
    if (offset > static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max())) return false;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    if (!in_) return false;
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    return in_.gcount() == static_cast<std::streamsize>(size);
  }

 private:
  std::ifstream in_;
};

struct Section {
  uint32_t virtual_address;
  uint32_t raw_size;
  uint32_t raw_pointer;
};

// Walks DOS header -> PE header -> section table -> resource tree -> RT_VERSION data.
class ImageReader {
 public:
  ImageReader(Source& source, std::optional<uint16_t> userLanguage)
      : source_(source), user_language_(userLanguage) {}

  std::optional<std::vector<uint8_t>> VersionResource() {
    uint8_t dos[64];
    if (!source_.Read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
    const uint64_t nt = little_endian::Read32(dos + 0x3C);
    uint8_t header[24];
    if (!source_.Read(nt, header, sizeof header) || header[0] != 'P' || header[1] != 'E' ||
        header[2] != 0 || header[3] != 0) {
      return std::nullopt;
    }
    const uint16_t section_count = little_endian::Read16(header + 6);
    const uint16_t optional_size = little_endian::Read16(header + 20);
    const uint64_t optional = nt + sizeof header;

    uint8_t magic[2];
    if (!source_.Read(optional, magic, 2)) return std::nullopt;
    size_t count_at = 0;
    size_t directories_at = 0;
    if (little_endian::Read16(magic) == 0x10B) {  // PE32
      count_at = 92, directories_at = 96;
    } else if (little_endian::Read16(magic) == 0x20B) {  // PE32+
      count_at = 108, directories_at = 112;
    } else {
      return std::nullopt;
    }
    // The resource directory is data directory 2; it has to lie inside the optional header.
    const size_t resource_at = directories_at + 2 * 8;
    if (optional_size < resource_at + 8) return std::nullopt;
    uint8_t buf[8];
    if (!source_.Read(optional + count_at, buf, 4) || little_endian::Read32(buf) < 3)
      return std::nullopt;
    if (!source_.Read(optional + resource_at, buf, 8)) return std::nullopt;
    root_ = little_endian::Read32(buf);
    if (root_ == 0) return std::nullopt;

    const uint64_t table = optional + optional_size;
    for (uint32_t i = 0; i < section_count; ++i) {
      uint8_t s[40];
      if (!source_.Read(table + uint64_t{i} * 40, s, sizeof s)) return std::nullopt;
      sections_.push_back({little_endian::Read32(s + 12), little_endian::Read32(s + 16),
                           little_endian::Read32(s + 20)});
    }

    // Type RT_VERSION, then the VS_VERSION_INFO name (or the first one), then the language the
    // system's resource loader would take.
    auto type = FindEntry(0, kRtVersion, false);
    if (!type || !(*type & kHighBit)) return std::nullopt;
    auto name = FindEntry(*type & ~kHighBit, kVsVersionInfoId, true);
    if (!name || !(*name & kHighBit)) return std::nullopt;
    auto language = ChooseLanguage(*name & ~kHighBit);
    if (!language || (*language & kHighBit)) return std::nullopt;

    uint8_t entry[16];
    if (!ReadResource(*language, entry, sizeof entry)) return std::nullopt;
    const uint32_t data_rva = little_endian::Read32(entry);
    const size_t size = std::min<size_t>(little_endian::Read32(entry + 4), kMaxVersionResource);
    std::vector<uint8_t> data(size);
    if (!ReadRva(data_rva, data.data(), size)) return std::nullopt;
    return data;
  }

 private:
  bool ReadRva(uint64_t rva, void* out, size_t size) {
    for (const auto& s : sections_) {
      if (rva < s.virtual_address) continue;
      const uint64_t delta = rva - s.virtual_address;
      if (delta >= s.raw_size || size > s.raw_size - delta) continue;
      return source_.Read(uint64_t{s.raw_pointer} + delta, out, size);
    }
    return false;
  }

  // Offsets inside the resource tree count from the start of the resource directory.
  bool ReadResource(uint32_t offset, void* out, size_t size) {
    return ReadRva(uint64_t{root_} + offset, out, size);
  }

  // The OffsetToData of the entry with the given numeric id in the directory at `offset`;
  // with `fallback_first`, the first entry when no entry has that id.
  std::optional<uint32_t> FindEntry(uint32_t offset, uint32_t id, bool fallback_first) {
    uint8_t dir[16];
    if (!ReadResource(offset, dir, sizeof dir)) return std::nullopt;
    const uint32_t count =
        uint32_t{little_endian::Read16(dir + 12)} + little_endian::Read16(dir + 14);
    std::optional<uint32_t> first;
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t e[8];
      if (!ReadResource(offset + 16 + i * 8, e, sizeof e)) return std::nullopt;
      const uint32_t entry_name = little_endian::Read32(e);
      if (!first) first = little_endian::Read32(e + 4);
      if (!(entry_name & kHighBit) && entry_name == id) return little_endian::Read32(e + 4);
    }
    return fallback_first ? first : std::nullopt;
  }

  // Windows' loader asks for the neutral language and falls back through the user's language,
  // then U.S. English, then whatever comes first; a language matches its own id or, failing
  // that, its primary language with the neutral sublanguage (0x0009 serves an en-US user).
  std::optional<uint32_t> ChooseLanguage(uint32_t offset) {
    uint8_t dir[16];
    if (!ReadResource(offset, dir, sizeof dir)) return std::nullopt;
    const uint32_t count =
        uint32_t{little_endian::Read16(dir + 12)} + little_endian::Read16(dir + 14);
    std::vector<std::pair<uint32_t, uint32_t>> entries;  // name, OffsetToData
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t e[8];
      if (!ReadResource(offset + 16 + i * 8, e, sizeof e)) return std::nullopt;
      entries.emplace_back(little_endian::Read32(e), little_endian::Read32(e + 4));
    }
    if (entries.empty()) return std::nullopt;
    auto with = [&](uint32_t id) -> std::optional<uint32_t> {
      for (const auto& [entry_name, target] : entries) {
        if (entry_name == id) return target;
      }
      return std::nullopt;
    };
    auto near = [&](uint16_t language) {
      if (auto t = with(language)) return t;
      return with(language & 0x03FFu);
    };
    if (auto t = with(0x0000)) return t;
    if (user_language_) {
      if (auto t = near(*user_language_)) return t;
    }
    if (auto t = near(0x0409)) return t;
    return entries.front().second;
  }

  Source& source_;
  std::optional<uint16_t> user_language_;
  uint32_t root_ = 0;
  std::vector<Section> sections_;
};

// One node of the VS_VERSIONINFO tree: length, value length, type, key, value, children.
struct Block {
  size_t end = 0;             // one past the block's last byte
  std::string key;            // UTF-8
  size_t value_at = 0;        // value start
  size_t value_size = 0;      // bytes of the value that lie inside the block
  size_t value_declared = 0;  // bytes the header claims for the value
  size_t children_at = 0;
};

size_t Align4(size_t n) {
  return (n + 3) & ~size_t{3};
}

std::optional<Block> ParseBlock(std::span<const uint8_t> data, size_t at, size_t limit) {
  if (at > limit || limit - at < 6) return std::nullopt;
  const size_t length = little_endian::Read16(data.data() + at);
  const size_t value_length = little_endian::Read16(data.data() + at + 2);
  const uint16_t type = little_endian::Read16(data.data() + at + 4);
  if (length < 6 || length > limit - at) return std::nullopt;
  Block b;
  b.end = at + length;
  std::u16string key;
  size_t p = at + 6;
  for (;; p += 2) {
    if (p + 2 > b.end) return std::nullopt;  // key without its terminating null
    const char16_t c = little_endian::Read16(data.data() + p);
    if (c == 0) break;
    key += c;
  }
  b.key = text::Utf16ToUtf8(key);
  b.value_at = std::min(Align4(p + 2), b.end);
  b.value_declared = type == 1 ? value_length * 2 : value_length;
  b.value_size = std::min(b.value_declared, b.end - b.value_at);
  b.children_at = std::min(Align4(b.value_at + b.value_declared), b.end);
  return b;
}

template <typename Visit>
void ForEachChild(std::span<const uint8_t> data, const Block& parent, Visit visit) {
  size_t at = parent.children_at;
  while (at < parent.end) {
    auto child = ParseBlock(data, at, parent.end);
    if (!child) return;
    visit(*child);
    at = Align4(child->end);
  }
}

// A string's text runs to its first null, whatever its type says: resource compilers that store
// it as binary (type 0) count its length in characters, not bytes, so the declared length is no
// guide. The block's end still bounds it.
std::string TextValue(std::span<const uint8_t> data, const Block& b) {
  std::u16string value;
  for (size_t p = b.value_at; p + 2 <= b.end; p += 2) {
    const char16_t c = little_endian::Read16(data.data() + p);
    if (c == 0) break;
    value += c;
  }
  return text::Utf16ToUtf8(value);
}

}  // namespace

std::string Translation::Code() const {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%04X%04X", language, code_page);
  return buf;
}

std::optional<std::string> VersionInfo::Find(std::string_view code, std::string_view key) const {
  for (const auto& table : string_tables) {
    if (!text::EqualIgnoringAsciiCase(table.code, code)) continue;
    for (const auto& [k, v] : table.strings) {
      if (text::EqualIgnoringAsciiCase(k, key)) return v;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<VersionInfo> ParseVersionResource(std::span<const uint8_t> data) {
  auto root = ParseBlock(data, 0, data.size());
  if (!root) return std::nullopt;
  VersionInfo info;
  if (root->value_size >= 52 &&
      little_endian::Read32(data.data() + root->value_at) == kFixedFileInfoSignature) {
    info.file_version =
        VersionInfo::FileVersion{little_endian::Read32(data.data() + root->value_at + 8),
                                 little_endian::Read32(data.data() + root->value_at + 12)};
  }
  ForEachChild(data, *root, [&](const Block& group) {
    if (text::EqualIgnoringAsciiCase(group.key, "StringFileInfo")) {
      ForEachChild(data, group, [&](const Block& table) {
        StringTable st{table.key, {}};
        ForEachChild(data, table,
                     [&](const Block& s) { st.strings.emplace_back(s.key, TextValue(data, s)); });
        info.string_tables.push_back(std::move(st));
      });
    } else if (text::EqualIgnoringAsciiCase(group.key, "VarFileInfo")) {
      ForEachChild(data, group, [&](const Block& var) {
        if (!text::EqualIgnoringAsciiCase(var.key, "Translation")) return;
        for (size_t p = var.value_at; p + 4 <= var.value_at + var.value_size; p += 4) {
          info.translations.push_back(
              {little_endian::Read16(data.data() + p), little_endian::Read16(data.data() + p + 2)});
        }
      });
    }
  });
  return info;
}

std::optional<VersionInfo> ReadVersionInfo(std::span<const uint8_t> image,
                                           std::optional<uint16_t> userLanguage) {
  SpanSource source(image);
  auto data = ImageReader(source, userLanguage).VersionResource();
  return data ? ParseVersionResource(*data) : std::nullopt;
}

std::optional<VersionInfo> ReadVersionInfo(const std::filesystem::path& file,
                                           std::optional<uint16_t> userLanguage) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  FileSource source(file);
  if (!source.IsOpen()) return std::nullopt;
  auto data = ImageReader(source, userLanguage).VersionResource();
  return data ? ParseVersionResource(*data) : std::nullopt;
}

std::string LanguageName(uint16_t language) {
  return windows_language::Name(language);
}

}  // namespace tessaly::pe
