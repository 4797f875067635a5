#include "tests/support/game_data_writer.h"

#include <lz4.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace tessaly::testing {
namespace {

void U16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void U32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void U64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t Adler32(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (const char c : bytes) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

}  // namespace

std::string Lz4Block(const std::string& raw) {
  std::string out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw.size()))), '\0');
  const int n = LZ4_compress_default(raw.data(), out.data(), static_cast<int>(raw.size()),
                                     static_cast<int>(out.size()));
  if (n <= 0) throw std::runtime_error("LZ4 compression failed");
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::uint32_t GetU32(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t{static_cast<unsigned char>(bytes.at(offset + i))} << (8 * i);
  return v;
}

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t RecordDatabaseWriter::StringIndex(const std::string& s) {
  auto [it, added] = stringIndex_.try_emplace(s, static_cast<std::uint32_t>(strings_.size()));
  if (added) strings_.push_back(s);
  return it->second;
}

RecordDatabaseWriter& RecordDatabaseWriter::Add(const std::string& path,
                                                const std::string& className,
                                                const std::vector<DbField>& fields) {
  std::string raw;
  for (const auto& f : fields) {
    U16(raw, f.kind);
    // A string field given numbers holds them as raw string indices (damaged files).
    const bool asStrings = f.kind == 2 && f.numbers.empty();
    U16(raw, f.statedCount ? *f.statedCount
                           : static_cast<std::uint16_t>(asStrings ? f.strings.size()
                                                                  : f.numbers.size()));
    U32(raw, StringIndex(f.name));
    if (asStrings)
      for (const auto& s : f.strings) U32(raw, StringIndex(s));
    else
      for (auto v : f.numbers) U32(raw, v);
  }
  const std::string block = Lz4Block(raw);
  U32(table_, StringIndex(path));
  U32(table_, static_cast<std::uint32_t>(className.size()));
  table_ += className;
  U32(table_, static_cast<std::uint32_t>(data_.size()));
  U32(table_, static_cast<std::uint32_t>(block.size()));
  U32(table_, static_cast<std::uint32_t>(raw.size()));
  U64(table_, 0x01D0000000000000ull);
  data_ += block;
  ++recordCount_;
  return *this;
}

std::string RecordDatabaseWriter::Bytes(unsigned stringBlocks) const {
  std::string stringTable;
  const auto& list = strings_;
  if (stringBlocks == 0) stringBlocks = 1;
  const std::size_t perBlock = (list.size() + stringBlocks - 1) / stringBlocks;
  for (std::size_t start = 0; start < list.size() || start == 0; start += perBlock) {
    const std::size_t end = std::min(list.size(), start + perBlock);
    U32(stringTable, static_cast<std::uint32_t>(end - start));
    for (std::size_t i = start; i < end; ++i) {
      U32(stringTable, static_cast<std::uint32_t>(list[i].size()));
      stringTable += list[i];
    }
    if (perBlock == 0) break;
  }
  std::string out;
  const auto stringOffset = static_cast<std::uint32_t>(24 + data_.size());
  const auto recordOffset = static_cast<std::uint32_t>(stringOffset + stringTable.size());
  U16(out, 2);
  U16(out, 3);
  U32(out, recordOffset);
  U32(out, static_cast<std::uint32_t>(table_.size()));
  U32(out, recordCount_);
  U32(out, stringOffset);
  U32(out, static_cast<std::uint32_t>(stringTable.size()));
  out += data_;
  out += stringTable;
  out += table_;
  out += std::string(16, '\x5A');
  return out;
}

DbLayout ReadDbLayout(const std::string& b) {
  return {GetU32(b, 4), GetU32(b, 8), GetU32(b, 12), GetU32(b, 16), GetU32(b, 20)};
}

TextArchiveWriter& TextArchiveWriter::Add(std::string name, std::string contents,
                                          ArcStorage storage, std::size_t partSize) {
  files_.push_back({std::move(name), std::move(contents), storage, partSize ? partSize : 1});
  return *this;
}

std::string TextArchiveWriter::Bytes() const {
  std::string data, parts, names, entries;
  std::uint32_t partCount = 0;
  std::vector<std::size_t> removed;  // entries whose first part is the number of parts
  for (const auto& f : files_) {
    if (f.storage == ArcStorage::kRemoved) {
      removed.push_back(entries.size());
      U32(entries, 0);
      U32(entries, static_cast<std::uint32_t>(28 + data.size()));
      for (int i = 0; i < 3; ++i) U32(entries, 0);  // sizes and checksum
      U64(entries, 0x01D0000000000000ull);
      for (int i = 0; i < 4; ++i) U32(entries, 0);  // parts, then the name
      continue;
    }
    const auto nameOffset = static_cast<std::uint32_t>(names.size());
    names += f.name;
    names += '\0';
    const auto offset = static_cast<std::uint32_t>(28 + data.size());
    std::uint32_t storage = 1, compressed = static_cast<std::uint32_t>(f.contents.size());
    const std::uint32_t firstPart = partCount;
    std::uint32_t count = 0;
    if (f.storage == ArcStorage::kWhole) {
      data += f.contents;
    } else {
      storage = 3;
      compressed = 0;
      for (std::size_t at = 0; at < f.contents.size(); at += f.partSize, ++count) {
        const std::string raw = f.contents.substr(at, f.partSize);
        std::string stored = f.storage == ArcStorage::kLz4Parts ? Lz4Block(raw) : raw;
        // Equal sizes mean a part stored as it is: a block that happens to be as long as its
        // bytes cannot be told from one.
        if (stored.size() == raw.size()) stored = raw;
        U32(parts, static_cast<std::uint32_t>(28 + data.size()));
        U32(parts, static_cast<std::uint32_t>(stored.size()));
        U32(parts, static_cast<std::uint32_t>(raw.size()));
        data += stored;
        compressed += static_cast<std::uint32_t>(stored.size());
      }
      partCount += count;
    }
    U32(entries, storage);
    U32(entries, offset);
    U32(entries, compressed);
    U32(entries, static_cast<std::uint32_t>(f.contents.size()));
    U32(entries, Adler32(f.contents));
    U64(entries, 0x01D0000000000000ull);
    U32(entries, count);
    U32(entries, firstPart);
    U32(entries, static_cast<std::uint32_t>(f.name.size()));
    U32(entries, nameOffset);
  }
  for (const std::size_t at : removed) PutU32(entries, at + 32, partCount);
  std::string out = std::string("ARC\0", 4);
  U32(out, 3);
  U32(out, static_cast<std::uint32_t>(files_.size()));
  U32(out, partCount);
  U32(out, static_cast<std::uint32_t>(parts.size()));
  U32(out, static_cast<std::uint32_t>(names.size()));
  U32(out, static_cast<std::uint32_t>(28 + data.size()));
  return out + data + parts + names + entries;
}

ArcLayout ReadArcLayout(const std::string& b) {
  return {GetU32(b, 8), GetU32(b, 12), GetU32(b, 16), GetU32(b, 20), GetU32(b, 24)};
}

}  // namespace tessaly::testing
