#include "game_data/text_archive.h"

#include <algorithm>

#include "game_data/byte_reader.h"
#include "game_data/read_whole_file.h"

namespace tessaly::game_data {
namespace {

constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kPartEntrySize = 12;
constexpr uint32_t kFileEntrySize = 44;

std::string Range(uint64_t size, uint64_t offset) {
  return std::to_string(size) + " bytes at " + std::to_string(offset);
}

}  // namespace

TextArchive::TextArchive(std::string bytes, std::string file)
    : TextArchive(ByteSource(std::move(bytes), std::move(file))) {}

TextArchive::TextArchive(ByteSource source) : source_(std::move(source)), file_(source_.File()) {
  const uint64_t fileSize = source_.Size();
  ReadBuffer headBuffer;
  ByteReader header(source_.Range(0, std::min<uint64_t>(kHeaderSize, fileSize), headBuffer),
                    file_);
  const std::string_view magic = header.Bytes(4, "the header");
  if (magic != std::string_view("ARC\0", 4)) header.Fail("not a text archive (no ARC signature)");
  const uint32_t version = header.U32("the header");
  const uint32_t fileCount = header.U32("the header");
  const uint32_t partCount = header.U32("the header");
  const uint32_t partTableSize = header.U32("the header");
  const uint32_t nameTableSize = header.U32("the header");
  const uint32_t partTableOffset = header.U32("the header");
  if (version != 3) header.Fail("text archive version " + std::to_string(version) + ", not 3");
  if (uint64_t{partCount} * kPartEntrySize != partTableSize)
    header.Fail("the part table's size " + std::to_string(partTableSize) + " does not fit " +
                std::to_string(partCount) + " parts of 12 bytes");
  const uint64_t nameTableOffset = uint64_t{partTableOffset} + partTableSize;
  const uint64_t fileTableOffset = nameTableOffset + nameTableSize;
  const uint64_t fileTableSize = uint64_t{fileCount} * kFileEntrySize;
  if (partTableOffset < kHeaderSize)
    header.Fail("the part table's offset " + std::to_string(partTableOffset) +
                " lies inside the header");
  if (fileTableOffset + fileTableSize > fileSize)
    header.Fail("the tables (parts: " + Range(partTableSize, partTableOffset) +
                ", names: " + Range(nameTableSize, nameTableOffset) +
                ", files: " + Range(fileTableSize, fileTableOffset) + ") run past the end (" +
                std::to_string(fileSize) + " bytes)");

  // The three tables lie one after the other.
  const std::string_view tables = source_.Range(
      partTableOffset, static_cast<size_t>(fileTableOffset + fileTableSize - partTableOffset),
      tables_);
  ByteReader parts(tables.substr(0, partTableSize), file_, partTableOffset, 0);
  parts_.resize(partCount);
  for (uint32_t i = 0; i < partCount; ++i) {
    Part& p = parts_[i];
    p.offset = parts.U32("a part's offset");
    p.compressedSize = parts.U32("a part's compressed size");
    p.size = parts.U32("a part's size");
    if (uint64_t{p.offset} + p.compressedSize > fileSize)
      parts.Fail("part " + std::to_string(i) + " (" + Range(p.compressedSize, p.offset) +
                 ") runs past the end (" + std::to_string(fileSize) + " bytes)");
    // LZ4 expands at most 255 times; a larger size is a damaged entry, not a part to allocate.
    if (p.size != p.compressedSize && uint64_t{p.size} > uint64_t{p.compressedSize} * 255 + 16)
      parts.Fail("part " + std::to_string(i) + ": " + std::to_string(p.compressedSize) +
                 " compressed bytes cannot hold " + std::to_string(p.size));
  }

  const std::string_view names = tables.substr(partTableSize, nameTableSize);
  ByteReader files(tables.substr(partTableSize + nameTableSize), file_, fileTableOffset, 0);
  entries_.reserve(fileCount);
  for (uint32_t i = 0; i < fileCount; ++i) {
    Entry e;
    e.storage = files.U32("a file's storage kind");
    e.offset = files.U32("a file's offset");
    e.compressedSize = files.U32("a file's compressed size");
    e.size = files.U32("a file's size");
    e.checksum = files.U32("a file's checksum");
    files.Skip(8, "a file's time");
    e.partCount = files.U32("a file's part count");
    e.firstPart = files.U32("a file's first part");
    const uint32_t nameLength = files.U32("a file's name length");
    const uint32_t nameOffset = files.U32("a file's name offset");
    // The game's archive tool leaves a removed file's entry in place, emptied.
    if (e.storage == 0 && nameLength == 0 && e.size == 0) continue;
    const std::string label = "file " + std::to_string(i);
    if (uint64_t{nameOffset} + nameLength > names.size())
      files.Fail(label + "'s name (" + Range(nameLength, nameOffset) +
                 ") runs past the name table (" + std::to_string(names.size()) + " bytes)");
    e.name = names.substr(nameOffset, nameLength);
    if (e.storage == 1 && e.compressedSize == e.size) {
      if (uint64_t{e.offset} + e.size > fileSize)
        files.Fail(std::string(e.name) + " (" + Range(e.size, e.offset) + ") runs past the end (" +
                   std::to_string(fileSize) + " bytes)");
      entries_.push_back(e);
      continue;
    }
    if (uint64_t{e.firstPart} + e.partCount > parts_.size())
      files.Fail(std::string(e.name) + "'s parts " + std::to_string(e.firstPart) + " to " +
                 std::to_string(uint64_t{e.firstPart} + e.partCount) + " are not all in the " +
                 std::to_string(parts_.size()) + " parts");
    uint64_t total = 0;
    for (uint32_t k = 0; k < e.partCount; ++k) total += parts_[e.firstPart + k].size;
    if (total != e.size)
      files.Fail(std::string(e.name) + "'s parts hold " + std::to_string(total) + " bytes, not " +
                 std::to_string(e.size));
    entries_.push_back(e);
  }
  CheckPartsAreNotShared(files);
  uint64_t decoded = 0;
  for (const Entry& e : entries_) decoded += e.size;
  if (decoded > DecodedByteLimit(fileSize))
    files.Fail("its files decode to " + std::to_string(decoded) + " bytes, more than the " +
               std::to_string(DecodedByteLimit(fileSize)) +
               " an archive of its size may hold (64 times its size, at most 1 GiB)");
}

// Each part belongs to one file: entries sharing parts would decode the same bytes again and
// again, without bound.
void TextArchive::CheckPartsAreNotShared(const ByteReader& files) const {
  std::vector<const Entry*> byPart;
  for (const Entry& e : entries_)
    if (!(e.storage == 1 && e.compressedSize == e.size) && e.partCount > 0) byPart.push_back(&e);
  std::stable_sort(byPart.begin(), byPart.end(),
                   [](const Entry* a, const Entry* b) { return a->firstPart < b->firstPart; });
  const Entry* reaching = nullptr;  // of the entries so far, the one whose parts end last
  for (const Entry* e : byPart) {
    if (reaching != nullptr && e->firstPart < uint64_t{reaching->firstPart} + reaching->partCount)
      files.Fail("damaged: " + std::string(e->name) + " and " + std::string(reaching->name) +
                 " share part " + std::to_string(e->firstPart));
    if (reaching == nullptr ||
        uint64_t{e->firstPart} + e->partCount > uint64_t{reaching->firstPart} + reaching->partCount)
      reaching = e;
  }
}

TextArchive TextArchive::Read(const std::filesystem::path& path) {
  return TextArchive(ByteSource(path, 0, nullptr));
}

std::string TextArchive::Contents(const Entry& e) const {
  std::string out;
  out.reserve(e.size);
  VisitContents(e, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

void TextArchive::VisitContents(const Entry& e,
                                const std::function<void(std::string_view piece)>& take) const {
  uint32_t sum = Adler32({});
  const auto give = [&](std::string_view piece) {
    sum = Adler32(piece, sum);
    take(piece);
  };
  if (e.storage == 1 && e.compressedSize == e.size) {
    // In stretches no larger than the parts the game's archive tool makes.
    constexpr uint32_t kStretch = 256 * 1024;
    for (uint32_t done = 0; done < e.size;) {
      const uint32_t n = std::min(kStretch, e.size - done);
      give(source_.Range(uint64_t{e.offset} + done, n, part_));
      done += n;
    }
  } else {
    for (uint32_t k = 0; k < e.partCount; ++k) {
      const Part& p = parts_[e.firstPart + k];
      const std::string_view stored = source_.Range(p.offset, p.compressedSize, part_);
      if (p.size == p.compressedSize) {
        give(stored);
      } else {
        // Into the front of one buffer that is never shrunk: a part does not zero-fill it.
        give(DecompressLz4BlockReusing(stored, p.size, decoded_, file_, e.name,
                                       " part " + std::to_string(e.firstPart + k)));
      }
    }
  }
  if (sum != e.checksum)
    throw GameFileError(file_, "damaged: " + std::string(e.name) + "'s bytes have the checksum " +
                                   std::to_string(sum) + ", not " + std::to_string(e.checksum) +
                                   " as its entry says");
}

}  // namespace tessaly::game_data
