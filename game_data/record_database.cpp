#include "game_data/record_database.h"

#include <algorithm>

#include "game_data/byte_reader.h"
#include "game_data/read_whole_file.h"

namespace tessaly::game_data {
namespace {

constexpr uint32_t kHeaderSize = 24;
constexpr uint32_t kChecksumsSize = 16;
// A field's head: kind, value count, name index.
constexpr size_t kFieldHeadSize = 8;

}  // namespace

RecordDatabase::RecordDatabase(std::string bytes, std::string file)
    : RecordDatabase([&] {
        CheckHeader(bytes, file);
        return ByteSource(std::move(bytes), std::move(file));
      }()) {}

RecordDatabase::RecordDatabase(ByteSource source)
    : source_(std::move(source)), file_(source_.File()) {
  ReadBuffer headBuffer;
  ByteReader header(source_.Range(0, kHeaderSize, headBuffer), file_, 4);
  const uint32_t recordOffset = header.U32("the header");
  const uint32_t recordSize = header.U32("the header");
  const uint32_t recordCount = header.U32("the header");
  const uint32_t stringOffset = header.U32("the header");
  const uint32_t stringSize = header.U32("the header");
  ReadStrings(stringOffset, stringSize);
  ReadRecords(recordOffset, recordSize, recordCount);
  CheckDataIsNotShared();
}

void RecordDatabase::CheckHeader(std::string_view head, const std::string& file) {
  ByteReader header(head, file);
  const uint16_t magic = header.U16("the header");
  const uint16_t version = header.U16("the header");
  // The rest is read here too, so that a header cut short is named where it ends.
  for (int i = 0; i < 5; ++i) header.U32("the header");
  if (magic != 2 || version != 3)
    header.Fail("not a record database of version 3 (header " + std::to_string(magic) + ", " +
                std::to_string(version) + ")");
}

RecordDatabase RecordDatabase::Read(const std::filesystem::path& path) {
  const std::string file = PathText(path);
  return RecordDatabase(
      ByteSource(path, kHeaderSize, [&file](std::string_view head) { CheckHeader(head, file); }));
}

void RecordDatabase::ReadStrings(uint32_t offset, uint32_t size) {
  ByteReader in(Table("the string table", offset, size, stringTable_), file_, offset, 0);
  while (!in.AtEnd()) {
    const uint32_t count = in.U32("a string block's count");
    // Each string takes at least its 4-byte length: a count beyond that cannot be true.
    if (count > in.Remaining() / 4)
      in.Fail("a string block at offset " + std::to_string(in.Position() - 4) + " counts " +
              std::to_string(count) + " strings, more than its table holds");
    strings_.reserve(strings_.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t length = in.U32("a string's length");
      strings_.push_back(in.Bytes(length, "a string"));
    }
  }
}

void RecordDatabase::ReadRecords(uint32_t offset, uint32_t size, uint32_t count) {
  const std::string_view table = Table("the record table", offset, size, recordTable_);
  ByteReader check(table, file_);
  // The smallest entry: path index, class name length, three sizes and a file time.
  constexpr uint32_t kSmallestEntry = 4 + 4 + 12 + 8;
  if (count > size / kSmallestEntry)
    check.Fail("the record table's " + std::to_string(size) + " bytes cannot hold " +
               std::to_string(count) + " records");
  ByteReader in(table, file_, offset, 0);
  const uint64_t dataEnd = ContentEnd();
  records_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Record r;
    const uint32_t pathIndex = in.U32("a record's path index");
    if (pathIndex >= strings_.size())
      in.Fail("record " + std::to_string(i) + " names string " + std::to_string(pathIndex) +
              " of " + std::to_string(strings_.size()));
    r.path = strings_[pathIndex];
    r.className = in.Bytes(in.U32("a record's class name length"), "a record's class name");
    const uint32_t relative = in.U32("a record's data offset");
    r.compressedSize = in.U32("a record's compressed size");
    r.size = in.U32("a record's size");
    in.Skip(8, "a record's file time");
    const uint64_t start = uint64_t{relative} + kHeaderSize;
    if (start + r.compressedSize > dataEnd)
      in.Fail("record " + std::string(r.path) + ": its data (" + std::to_string(r.compressedSize) +
              " bytes at " + std::to_string(start) + ") runs past the checksums at " +
              std::to_string(dataEnd));
    // LZ4 expands at most 255 times; a larger size is a damaged entry, not a record to allocate.
    if (uint64_t{r.size} > uint64_t{r.compressedSize} * 255 + 16)
      in.Fail("record " + std::string(r.path) + ": " + std::to_string(r.compressedSize) +
              " compressed bytes cannot hold " + std::to_string(r.size));
    r.dataOffset = static_cast<uint32_t>(start);
    records_.push_back(r);
  }
  if (!in.AtEnd())
    in.Fail("the record table holds " + std::to_string(in.Remaining()) + " bytes after its " +
            std::to_string(count) + " records");
}

// Records sharing their data would decode the same bytes again and again, without bound.
void RecordDatabase::CheckDataIsNotShared() const {
  std::vector<const Record*> byOffset;
  byOffset.reserve(records_.size());
  uint64_t decoded = 0;
  for (const Record& r : records_) {
    byOffset.push_back(&r);
    decoded += r.size;
  }
  if (decoded > DecodedByteLimit(source_.Size()))
    throw GameFileError(file_, "its records decode to " + std::to_string(decoded) +
                                   " bytes, more than the " +
                                   std::to_string(DecodedByteLimit(source_.Size())) +
                                   " a database of its size may hold (64 times its size, at most "
                                   "1 GiB)");
  const auto byDataOffset = [](const Record* a, const Record* b) {
    return a->dataOffset < b->dataOffset;
  };
  // A database is written record after record: its table is most often in order already.
  if (!std::is_sorted(byOffset.begin(), byOffset.end(), byDataOffset))
    std::stable_sort(byOffset.begin(), byOffset.end(), byDataOffset);
  const Record* reaching = nullptr;  // of the records so far, the one whose data ends last
  const auto end = [](const Record* r) { return uint64_t{r->dataOffset} + r->compressedSize; };
  for (const Record* r : byOffset) {
    if (reaching != nullptr && r->dataOffset < end(reaching) && r->compressedSize > 0)
      throw GameFileError(file_, "records " + std::string(reaching->path) + " and " +
                                     std::string(r->path) + " share their data at " +
                                     std::to_string(r->dataOffset));
    if (reaching == nullptr || end(r) > end(reaching)) reaching = r;
  }
}

uint64_t RecordDatabase::ContentEnd() const {
  return source_.Size() >= kHeaderSize + kChecksumsSize ? source_.Size() - kChecksumsSize
                                                        : kHeaderSize;
}

std::string_view RecordDatabase::Table(const char* what, uint32_t offset, uint32_t size,
                                       ReadBuffer& buffer) const {
  // The tables lie between the header and the checksums that end the file.
  if (offset < kHeaderSize || uint64_t{offset} + size > ContentEnd())
    throw GameFileError(file_, std::string(what) + " (" + std::to_string(size) + " bytes at " +
                                   std::to_string(offset) + ") is not within the file's " +
                                   std::to_string(source_.Size()) +
                                   " bytes between its header and its 16 bytes of checksums");
  return source_.Range(offset, size, buffer);
}

std::string_view RecordDatabase::StringAt(uint32_t index) const {
  if (index >= strings_.size())
    throw GameFileError(file_, "string " + std::to_string(index) + " is not in the string list (" +
                                   std::to_string(strings_.size()) + " strings)");
  return strings_[index];
}

void RecordDatabase::VisitFields(const Record& record, std::string& scratch,
                                 const std::function<void(const RecordField&)>& visit,
                                 FieldKinds kinds) const {
  // The compressed bytes, when they are read from the file, go behind the decompressed ones.
  const size_t room = size_t{record.size} + (source_.HoldsWhole() ? 0 : record.compressedSize);
  if (scratch.size() < room) scratch.resize(room);
  const std::string_view compressed =
      source_.Range(record.dataOffset, record.compressedSize, scratch.data() + record.size);
  const std::string_view bytes =
      DecompressLz4BlockReusing(compressed, record.size, scratch, file_, "record ", record.path);
  // Only a failure needs the text.
  const auto fail = [&](const std::string& what) {
    throw GameFileError(file_, "record " + std::string(record.path) + ": " + what);
  };
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const size_t stringCount = strings_.size();
  RecordField field;
  for (const char* p = begin; p != end;) {
    if (static_cast<size_t>(end - p) < kFieldHeadSize)
      fail("a field is cut short at byte " + std::to_string(p - begin));
    field.kind = little_endian::Read16(p);
    const uint16_t count = little_endian::Read16(p + 2);
    const uint32_t nameIndex = little_endian::Read32(p + 4);
    p += kFieldHeadSize;
    if (field.kind > kBoolean) fail("a field of unknown kind " + std::to_string(field.kind));
    if (nameIndex >= stringCount)
      fail("a field names string " + std::to_string(nameIndex) + " of " +
           std::to_string(stringCount));
    const size_t valueBytes = size_t{count} * 4;
    if (valueBytes > static_cast<size_t>(end - p))
      fail("field " + std::string(strings_[nameIndex]) + "'s " + std::to_string(count) +
           " values run past the record's end");
    const char* const values = p;
    p += valueBytes;
    if (kinds == FieldKinds::kStringsOnly && field.kind != kString) continue;
    field.name = strings_[nameIndex];
    field.values.resize(count);
    for (uint16_t i = 0; i < count; ++i)
      field.values[i] = little_endian::Read32(values + 4 * size_t{i});
    if (field.kind == kString)
      for (uint32_t v : field.values)
        if (v >= stringCount)
          fail("field " + std::string(field.name) + " names string " + std::to_string(v) + " of " +
               std::to_string(stringCount));
    visit(field);
  }
}

}  // namespace tessaly::game_data
