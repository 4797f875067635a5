#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game_data/byte_source.h"

namespace tessaly::game_data {

class ByteReader;

// A text archive (.arc, version 3): named files stored whole or as LZ4 parts. The tables are
// read and checked when it is made (no two files share a part, and all of them together decode
// to at most DecodedByteLimit of the archive's size); a file's bytes are decompressed when asked
// for. Read from a file, only the tables are held: a file's bytes are read when asked for. Every
// failure throws GameFileError naming the archive.
class TextArchive {
 public:
  struct Entry {
    std::string_view name;
    uint32_t storage = 0;
    uint32_t offset = 0;  // absolute, for a file stored whole
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t checksum = 0;  // Adler-32 of the decompressed bytes
    uint32_t partCount = 0;
    uint32_t firstPart = 0;
  };

  // `bytes` is the whole archive; `file` names it in errors.
  TextArchive(std::string bytes, std::string file);
  static TextArchive Read(const std::filesystem::path& path);
  // Tables hold views into the bytes: the object stays where it was made.
  TextArchive(const TextArchive&) = delete;
  TextArchive& operator=(const TextArchive&) = delete;

  const std::string& File() const { return source_.File(); }
  // The files, without the entries that files removed from the archive leave behind.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The decompressed bytes of one file of the archive, checked against the entry's checksum
  // (one thread at a time).
  std::string Contents(const Entry& entry) const;
  // The same bytes given to `take` piece by piece (a part, or a stretch of a file stored whole),
  // so that a large file is never whole in memory. The checksum is checked after the last piece:
  // on a mismatch the pieces have been given and the call throws.
  void VisitContents(const Entry& entry,
                     const std::function<void(std::string_view piece)>& take) const;

 private:
  struct Part {
    uint32_t offset = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
  };

  explicit TextArchive(ByteSource source);
  void CheckPartsAreNotShared(const ByteReader& files) const;

  ByteSource source_;
  const std::string& file_;
  ReadBuffer tables_;       // of an archive read from a file
  mutable ReadBuffer part_;     // a part's stored bytes
  mutable std::string decoded_;  // a part's decoded bytes
  std::vector<Part> parts_;
  std::vector<Entry> entries_;
};

}  // namespace tessaly::game_data
