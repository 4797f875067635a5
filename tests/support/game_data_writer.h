#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Builds small record databases (.arz) and text archives (.arc) for tests and benchmarks, laid
// out as the game's own: header, data, then the tables.
namespace tessaly::testing {

struct DbField {
  std::uint16_t kind = 2;  // 0 integer, 1 float, 2 string, 3 boolean
  std::string name;
  std::vector<std::uint32_t> numbers;  // integer, float bits or boolean values
  std::vector<std::string> strings;    // string values (added to the string list)
  // For damaged records: the value count written when it is not the values' own, and a string
  // field's values given as `numbers`, string indices written as they are.
  std::optional<std::uint16_t> statedCount = std::nullopt;
};

inline DbField StringField(std::string name, std::string value) {
  return {2, std::move(name), {}, {std::move(value)}};
}
inline DbField IntField(std::string name, std::int32_t value) {
  return {0, std::move(name), {static_cast<std::uint32_t>(value)}, {}};
}

// A record database. Layout: 24-byte header, the records' LZ4 blocks, the string table (in
// `stringBlocks` blocks), the record table, 16 bytes of checksums.
// Each record is encoded and compressed as it is added, so that a database of the base game's
// size (tens of thousands of records, millions of fields) costs no more memory than its bytes.
class RecordDatabaseWriter {
 public:
  RecordDatabaseWriter& Add(const std::string& path, const std::string& className,
                            const std::vector<DbField>& fields);
  std::string Bytes(unsigned stringBlocks = 1) const;

 private:
  std::uint32_t StringIndex(const std::string& s);

  std::unordered_map<std::string, std::uint32_t> stringIndex_;
  std::vector<std::string> strings_;  // in the order of their first use
  std::string data_;                  // the compressed records
  std::string table_;                 // the record table
  std::uint32_t recordCount_ = 0;
};

// The header's numbers of a written database, for tests that damage it at its boundaries.
struct DbLayout {
  std::uint32_t recordTableOffset, recordTableSize, recordCount, stringTableOffset, stringTableSize;
};
DbLayout ReadDbLayout(const std::string& bytes);

// kRemoved: the entry the game's archive tool leaves for a file removed from the archive (no
// name, no bytes, storage kind 0).
enum class ArcStorage { kWhole, kLz4Parts, kStoredParts, kRemoved };

// A text archive. Layout: 28-byte header, the files' bytes, the part table, the name table, the
// file table. Parts hold up to `partSize` bytes each. Each entry holds its file's Adler-32.
class TextArchiveWriter {
 public:
  TextArchiveWriter& Add(std::string name, std::string contents,
                         ArcStorage storage = ArcStorage::kWhole, std::size_t partSize = 1 << 18);
  std::string Bytes() const;

 private:
  struct File {
    std::string name, contents;
    ArcStorage storage;
    std::size_t partSize;
  };
  std::vector<File> files_;
};

struct ArcLayout {
  std::uint32_t fileCount, partCount, partTableSize, nameTableSize, partTableOffset;
  std::uint32_t NameTableOffset() const { return partTableOffset + partTableSize; }
  std::uint32_t FileTableOffset() const { return NameTableOffset() + nameTableSize; }
};
ArcLayout ReadArcLayout(const std::string& bytes);

// One LZ4 block of `raw` (no frame).
std::string Lz4Block(const std::string& raw);

// Little-endian number at `offset` of `bytes`, read and overwritten.
std::uint32_t GetU32(const std::string& bytes, std::size_t offset);
void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value);

}  // namespace tessaly::testing
