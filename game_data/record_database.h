#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game_data/byte_source.h"

namespace tessaly::game_data {

// One field of a record: its value kind (0 integer, 1 float, 2 string, 3 boolean), its name
// and its values as the file holds them (a string's value is an index into the string list).
struct RecordField {
  uint16_t kind = 0;
  std::string_view name;
  std::vector<uint32_t> values;
};

// A record database (.arz, version 3). The string and record tables are read and checked when
// it is made (no two records share their data, and all of them together decode to at most
// DecodedByteLimit of the file's size); a record's data is read and decompressed only when its
// fields are asked for. Read from a file, only the tables are held: a record's data is read
// from the file when asked for. Every failure throws GameFileError naming the file.
class RecordDatabase {
 public:
  enum : uint16_t { kInteger = 0, kFloat = 1, kString = 2, kBoolean = 3 };

  struct Record {
    std::string_view path;
    std::string_view className;
    uint32_t dataOffset = 0;  // absolute
    uint32_t compressedSize = 0;
    uint32_t size = 0;
  };

  // `bytes` is the whole file; `file` names it in errors.
  RecordDatabase(std::string bytes, std::string file);
  // The file's header is checked before anything else is read; then its tables are read, and
  // nothing more until fields are asked for.
  static RecordDatabase Read(const std::filesystem::path& path);
  // Tables hold views into the bytes: the object stays where it was made.
  RecordDatabase(const RecordDatabase&) = delete;
  RecordDatabase& operator=(const RecordDatabase&) = delete;

  const std::string& File() const { return source_.File(); }
  const std::vector<Record>& Records() const { return records_; }

  // Calls `visit` for each field of `record`; `scratch` holds the decompressed bytes at its
  // front (it keeps its size: reuse it from record to record, so that it is seldom grown and
  // zero-filled). Threads may visit records at once, each with its own scratch. A string value
  // out of the string list throws. With kStringsOnly the other fields are still checked up to
  // their values, but neither decoded nor visited (a reader that wants names skips most of a
  // record that way).
  enum class FieldKinds { kAll, kStringsOnly };
  void VisitFields(const Record& record, std::string& scratch,
                   const std::function<void(const RecordField&)>& visit,
                   FieldKinds kinds = FieldKinds::kAll) const;
  // The text of a string value (checked against the string list).
  std::string_view StringAt(uint32_t index) const;

 private:
  explicit RecordDatabase(ByteSource source);
  static void CheckHeader(std::string_view head, const std::string& file);
  uint64_t ContentEnd() const;
  // The bytes of a table, checked to lie between the header and the checksums.
  std::string_view Table(const char* what, uint32_t offset, uint32_t size,
                         ReadBuffer& buffer) const;
  void ReadStrings(uint32_t offset, uint32_t size);
  void ReadRecords(uint32_t offset, uint32_t size, uint32_t count);
  void CheckDataIsNotShared() const;

  ByteSource source_;
  const std::string& file_;
  ReadBuffer stringTable_, recordTable_;  // of a database read from a file
  std::vector<std::string_view> strings_;
  std::vector<Record> records_;
};

}  // namespace tessaly::game_data
