#include "game_data/item_catalogue.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "base/text.h"
#include "game_data/read_whole_file.h"
#include "game_data/record_database.h"
#include "game_data/text_archive.h"

namespace tessaly::game_data {
namespace {

namespace fs = std::filesystem;

bool IsItemRecord(std::string_view path) {
  return text::StartsWithIgnoringAsciiCase(path, "records/items/") ||
         text::StartsWithIgnoringAsciiCase(path, "records/storyelements");
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// text::TrimBlanks, a byte at a time: most lines have no blank at either end, and this is
// called twice a line.
std::string_view TrimSpacesAndTabs(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Calls `take(tag, text)` for each "tag=Text" line (of UTF-8 text), skipping blank lines and
// lines starting with "#". Lines end in CR, LF or CRLF alike.
template <typename Take>
void ForEachTagLine(std::string_view text, Take&& take) {
  const char* const data = text.data();
  const size_t size = text.size();
  size_t start = 0;
  while (start < size) {
    // The next LF, then a CR before it (find_first_of would call memchr once a character).
    const auto* lf = static_cast<const char*>(std::memchr(data + start, '\n', size - start));
    size_t end = lf != nullptr ? static_cast<size_t>(lf - data) : size;
    if (const auto* cr = static_cast<const char*>(std::memchr(data + start, '\r', end - start)))
      end = static_cast<size_t>(cr - data);
    std::string_view line(data + start, end - start);
    start = end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
    // Text files joined into one keep each one's byte-order mark, on the line it started.
    while (!line.empty() && line.front() == kUtf8Bom.front() && line.starts_with(kUtf8Bom))
      line.remove_prefix(kUtf8Bom.size());
    const std::string_view trimmed = TrimSpacesAndTabs(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    const size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view tag = TrimSpacesAndTabs(trimmed.substr(0, eq));
    if (!tag.empty()) take(tag, trimmed.substr(eq + 1));
  }
}

// A text file's "tag=Text" lines from its bytes given piece by piece, the same lines as
// ForEachTagLine(TextFileAsUtf8(whole file)) gives, while only the line being read is held: the
// bytes are taken as UTF-16 when they start with its byte-order mark, a code unit or a surrogate
// pair split between two pieces is put together again, and a line is read once its end is in.
template <typename Take>
class TagLineReader {
 public:
  explicit TagLineReader(Take& take) : take_(take) {}

  void Add(std::string_view piece) {
    if (encoding_ == Encoding::kNotYetKnown) {
      head_.append(piece);
      if (head_.size() < 2) return;
      encoding_ = head_.substr(0, 2) == "\xFF\xFE"   ? Encoding::kUtf16Le
                  : head_.substr(0, 2) == "\xFE\xFF" ? Encoding::kUtf16Be
                                                     : Encoding::kUtf8;
      const std::string head = std::move(head_);
      AddKnown(encoding_ == Encoding::kUtf8 ? std::string_view(head)
                                            : std::string_view(head).substr(2));
      return;
    }
    AddKnown(piece);
  }

  // After the last piece: the last line, which needs no line end.
  void End() {
    if (encoding_ == Encoding::kNotYetKnown) text_ += head_;  // shorter than a byte-order mark
    // A lone surrogate at the end stays as it is; an odd last byte is half a code unit, dropped.
    if (!units_.empty()) text_ += text::Utf16ToUtf8(units_);
    ForEachTagLine(text_, take_);
    text_.clear();
  }

 private:
  enum class Encoding { kNotYetKnown, kUtf8, kUtf16Le, kUtf16Be };

  void AddKnown(std::string_view piece) {
    if (encoding_ == Encoding::kUtf8)
      AddUtf8(piece);
    else
      AddUtf16(piece);
  }

  void AddUtf16(std::string_view piece) {
    for (const char byte : piece) {
      if (!oddByte_) {
        oddByte_ = static_cast<unsigned char>(byte);
        continue;
      }
      const unsigned first = *oddByte_, second = static_cast<unsigned char>(byte);
      oddByte_.reset();
      units_ += static_cast<char16_t>(encoding_ == Encoding::kUtf16Le ? first | second << 8
                                                                      : first << 8 | second);
    }
    // A high surrogate waits for the low one that may start the next piece.
    const bool waits = !units_.empty() && units_.back() >= 0xD800 && units_.back() <= 0xDBFF;
    text_ += text::Utf16ToUtf8(std::u16string_view(units_).substr(0, units_.size() - waits));
    units_.erase(0, units_.size() - waits);
    // Whole lines go now. A CR ending one piece and the LF starting the next make an empty line
    // between them, which is skipped as every blank line is.
    const size_t end = text_.find_last_of("\r\n");
    if (end == std::string::npos) return;
    ForEachTagLine(std::string_view(text_).substr(0, end + 1), take_);
    text_.erase(0, end + 1);
  }

  // UTF-8 needs no copy but the line that runs on into the next piece: the piece's whole lines
  // are read where they are. A line end splits the text without changing its lines, so the line
  // held over is read once the piece's first line end is joined to it.
  void AddUtf8(std::string_view piece) {
    const size_t last = piece.find_last_of("\r\n");
    if (last == std::string_view::npos) {
      text_.append(piece);
      return;
    }
    size_t from = 0;
    if (!text_.empty()) {
      const auto lineEnd =
          std::find_if(piece.begin(), piece.end(), [](char c) { return c == '\r' || c == '\n'; });
      from = static_cast<size_t>(lineEnd - piece.begin()) + 1;  // at most last + 1
      text_.append(piece.substr(0, from));
      ForEachTagLine(text_, take_);
      text_.clear();
    }
    ForEachTagLine(piece.substr(from, last + 1 - from), take_);
    text_.assign(piece.substr(last + 1));
  }

  Take& take_;
  Encoding encoding_ = Encoding::kNotYetKnown;
  std::string head_;  // the first bytes, until there are two to tell the encoding by
  std::optional<unsigned> oddByte_;
  std::u16string units_;
  std::string text_;  // UTF-8, from the start of the line being read
};

// An item record and the text tag that names it, from the latest database that has the path.
// Both are copies: the database they come from may be gone before the catalogue is written.
struct ItemTag {
  std::string path;
  std::optional<std::string> tag;
};
// By path in lower case: a later database's record replaces an earlier one's.
using ItemsByPath = std::unordered_map<std::string, ItemTag>;

// The tag an item record names: its itemNameTag, else its description; empty when it names none.
std::string_view TagOf(const RecordDatabase& db, const RecordDatabase::Record& record,
                       std::string& scratch) {
  std::optional<std::string_view> nameTag, description;
  db.VisitFields(
      record, scratch,
      [&](const RecordField& field) {
        if (field.kind != RecordDatabase::kString || field.values.empty()) return;
        if (field.name == "itemNameTag")
          nameTag = db.StringAt(field.values.front());
        else if (field.name == "description")
          description = db.StringAt(field.values.front());
      },
      RecordDatabase::FieldKinds::kStringsOnly);
  if (nameTag && !nameTag->empty()) return *nameTag;
  return description.value_or(std::string_view());
}

// The tags of `records`, in their order. Decompressing and reading item records is most of a
// catalogue's work, so a few threads share it, a run of records at a time; a damaged record
// throws what reading them one by one would have thrown first.
std::vector<std::string_view> TagsOf(const RecordDatabase& db,
                                     const std::vector<const RecordDatabase::Record*>& records) {
  constexpr size_t kRun = 256;
  constexpr unsigned kMostThreads = 4;
  const size_t runs = (records.size() + kRun - 1) / kRun;
  std::vector<std::string_view> tags(records.size());
  std::vector<std::exception_ptr> failures(runs);
  std::atomic<size_t> next{0}, firstFailed{runs};
  const auto work = [&] {
    std::string scratch;
    for (size_t run; (run = next.fetch_add(1)) < runs;) {
      // Nothing in a run after a damaged one can change what is thrown.
      if (run > firstFailed.load()) continue;
      try {
        for (size_t i = run * kRun; i < std::min(records.size(), (run + 1) * kRun); ++i)
          tags[i] = TagOf(db, *records[i], scratch);
      } catch (...) {
        failures[run] = std::current_exception();
        for (size_t seen = firstFailed.load(); run < seen;)
          if (firstFailed.compare_exchange_weak(seen, run)) break;
      }
    }
  };
  const size_t threads =
      std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), kMostThreads, runs});
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer helpers; this thread does the rest
    }
  }
  work();
  for (auto& helper : helpers) helper.join();
  for (const auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return tags;
}

// The item records of `db` that name a tag, replacing those of earlier databases. Other records'
// data is never read.
void AddItems(const RecordDatabase& db, ItemsByPath& items) {
  std::vector<const RecordDatabase::Record*> records;
  for (const auto& record : db.Records()) {
    if (!IsItemRecord(record.path)) continue;
    // A path holding "=" or a line break cannot be a catalogue key.
    // (find_first_of would call memchr three times a character.)
    if (std::any_of(record.path.begin(), record.path.end(),
                    [](char c) { return c == '=' || c == '\r' || c == '\n'; }))
      continue;
    records.push_back(&record);
  }
  const std::vector<std::string_view> tags = TagsOf(db, records);
  for (size_t i = 0; i < records.size(); ++i) {
    ItemTag& item = items[text::LowerAscii(records[i]->path)];
    item.path = records[i]->path;
    if (tags[i].empty())
      item.tag.reset();
    else
      item.tag = std::string(tags[i]);
  }
}

// The items that name a tag, sorted without regard to case; they stay in the table.
std::vector<const ItemTag*> SortedItems(const ItemsByPath& items) {
  std::vector<const ItemsByPath::value_type*> sorted;
  sorted.reserve(items.size());
  for (const auto& entry : items)
    if (entry.second.tag) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  std::vector<const ItemTag*> list;
  list.reserve(sorted.size());
  for (const auto* entry : sorted) list.push_back(&entry->second);
  return list;
}

// The catalogue lines; `lookup(tag)` gives a tag's text, or nullptr when there is none.
template <typename Lookup>
std::string CatalogueLines(const std::vector<const ItemTag*>& items, Lookup&& lookup) {
  std::string text;
  for (const ItemTag* item : items) {
    text += item->path;
    text += '=';
    if (const std::string_view* value = lookup(*item->tag)) text += DisplayName(*value);
    text += '\n';
  }
  return text;
}

// The text each item's tag has in `archives` (the last one that names it), by tag. The keys view
// the items' tags.
using TextsByTag = std::unordered_map<std::string_view, std::optional<std::string>>;
TextsByTag ItemTexts(const ItemsByPath& items, const std::vector<fs::path>& archives) {
  TextsByTag texts;
  // Most of the archives' tags name no item: a bit filter turns them away before the table is
  // looked at (which would mostly miss the processor's caches). At 32 bits a tag or more few
  // other tags get through it, and for the game's tens of thousands of items it is still small
  // enough for the processor's second-level cache.
  size_t filterBits = 1 << 16;
  while (filterBits < items.size() * 32) filterBits *= 2;
  std::vector<uint64_t> filter(filterBits / 64);
  const std::hash<std::string_view> hash;
  const size_t mask = filterBits - 1;
  auto bits = [mask](size_t h) {
    return std::pair<size_t, size_t>{h & mask, (h >> (sizeof(size_t) * 4)) & mask};
  };
  for (const auto& [key, item] : items) {
    if (!item.tag) continue;
    texts.emplace(*item.tag, std::nullopt);
    const auto [a, b] = bits(hash(*item.tag));
    filter[a / 64] |= uint64_t{1} << (a % 64);
    filter[b / 64] |= uint64_t{1} << (b % 64);
  }
  auto keepItemTexts = [&](std::string_view tag, std::string_view value) {
    const auto [a, b] = bits(hash(tag));
    if (!(filter[a / 64] >> (a % 64) & 1) || !(filter[b / 64] >> (b % 64) & 1)) return;
    if (const auto it = texts.find(tag); it != texts.end()) it->second = value;
  };
  for (const auto& path : archives) {
    const TextArchive archive = TextArchive::Read(path);
    for (const auto& entry : archive.Entries()) {
      if (!text::EndsWithIgnoringAsciiCase(entry.name, ".txt")) continue;
      // Part by part: a large text file is never whole in memory.
      TagLineReader lines(keepItemTexts);
      archive.VisitContents(entry, [&lines](std::string_view piece) { lines.Add(piece); });
      lines.End();
    }
  }
  return texts;
}

}  // namespace

fs::path FindIgnoringCase(const fs::path& dir, std::initializer_list<std::string_view> names) {
  // The game is a Windows program: copies of it, and Proton installs, keep whatever case the
  // files had on the way, so a name that is not there as spelled is looked for in every case.
  fs::path path = dir;
  std::error_code ec;
  for (const std::string_view name : names) {
    const fs::path exact = path / text::Utf8ToPath(name);
    if (fs::exists(fs::symlink_status(exact, ec))) {
      path = exact;
      continue;
    }
    std::optional<fs::path> found;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = text::PathToUtf8(it->path().filename());
      // The first in sorted order, so that two spellings always give the same one.
      if (text::EqualIgnoringAsciiCase(entry, name) && (!found || it->path() < *found))
        found = it->path();
    }
    if (!found) return {};
    path = *found;
  }
  return path;
}

GameFiles GameFilesIn(const fs::path& gameDir) {
  GameFiles files;
  std::error_code ec;
  auto add = [&](std::vector<fs::path>& list, std::initializer_list<std::string_view> names) {
    const fs::path p = FindIgnoringCase(gameDir, names);
    if (!p.empty() && fs::is_regular_file(p, ec)) list.push_back(p);
  };
  add(files.databases, {"database", "database.arz"});
  add(files.textArchives, {"resources", "Text_EN.arc"});
  for (const char* expansion : {"gdx1", "gdx2", "gdx3"}) {
    const std::string database = text::UpperAscii(expansion) + ".arz";
    add(files.databases, {expansion, "database", database});
    add(files.textArchives, {expansion, "resources", "Text_EN.arc"});
  }
  return files;
}

bool HoldsGame(const fs::path& dir) {
  std::error_code ec;
  const fs::path database = FindIgnoringCase(dir, {"database", "database.arz"});
  return !database.empty() && fs::is_regular_file(database, ec);
}

std::string TextFileAsUtf8(std::string bytes) {
  const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
  if (!littleEndian && bytes.substr(0, 2) != "\xFE\xFF") return bytes;
  return text::Utf16BytesToUtf8(
      std::string_view(bytes).substr(2),
      littleEndian ? text::ByteOrder::kLittleEndian : text::ByteOrder::kBigEndian);
}

void AddTagTexts(std::string_view fileText, TagTexts& tags) {
  const std::string text = TextFileAsUtf8(std::string(fileText));
  ForEachTagLine(text, [&](std::string_view tag, std::string_view value) {
    tags.insert_or_assign(std::string(tag), std::string(value));
  });
}

void AddTagTexts(const TextArchive& archive, TagTexts& tags) {
  auto keep = [&tags](std::string_view tag, std::string_view value) {
    tags.insert_or_assign(std::string(tag), std::string(value));
  };
  for (const auto& entry : archive.Entries()) {
    if (!text::EndsWithIgnoringAsciiCase(entry.name, ".txt")) continue;
    TagLineReader lines(keep);
    archive.VisitContents(entry, [&lines](std::string_view piece) { lines.Add(piece); });
    lines.End();
  }
}

std::string DisplayName(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && i + 1 < text.size() && text[i + 1] == '^') {
      const size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (c == '^' && i + 1 < text.size() && IsLetter(text[i + 1])) {
      ++i;
      continue;
    }
    // A line break or other control character would break the catalogue's line format.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      if (c == '\t') name += ' ';
      continue;
    }
    name += c;
  }
  return std::string(text::TrimBlanks(name));
}

std::string BuildItemCatalogue(const std::vector<const RecordDatabase*>& databases,
                               const TagTexts& tags) {
  ItemsByPath items;
  for (const RecordDatabase* db : databases) AddItems(*db, items);
  std::string_view found;
  return CatalogueLines(SortedItems(items), [&](std::string_view tag) -> const std::string_view* {
    const auto it = tags.find(std::string(tag));
    if (it == tags.end()) return nullptr;
    found = it->second;
    return &found;
  });
}

std::string BuildItemCatalogue(const GameFiles& files) {
  // One file at a time, each gone before the next is read: of a database only its tables and
  // its item records' data are read, of an archive's texts only the items' names are kept.
  ItemsByPath byPath;
  for (const auto& path : files.databases) AddItems(RecordDatabase::Read(path), byPath);
  const std::vector<const ItemTag*> items = SortedItems(byPath);
  const TextsByTag texts = ItemTexts(byPath, files.textArchives);
  std::string_view found;
  return CatalogueLines(items, [&](std::string_view tag) -> const std::string_view* {
    const auto it = texts.find(tag);
    if (it == texts.end() || !it->second) return nullptr;
    found = *it->second;
    return &found;
  });
}

}  // namespace tessaly::game_data
