/*
 * Serves byte ranges of a game file, either as views of a string in memory or by positioned reads
 * from an open file. The constructor settles which: in_ is set only when a path is given, and
 * Range branches on it. File reads share one loop that gathers short reads, and the caller
 * compares the count returned.
 */
#include "game_data/byte_source.h"

#include <limits>

#include "base/errors.h"
#include "game_data/byte_reader.h"
#include "game_data/read_whole_file.h"

namespace tessaly::game_data {
namespace {

// Reads the bytes from `offset` on until `size` are in `into` or the file ends; returns how
// many it read.
size_t ReadUpToAt(const platform::InputFile& in, char* into, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    const size_t got = in.ReadAt(into + done, size - done, offset + done);
    // Zero bytes read means the file has ended; without this exit the loop would never finish.
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace

char* ReadBuffer::Room(size_t size) {
  if (size > capacity_) {
    // The old contents are not carried over, and views into the old block dangle.
    data_.reset(new char[size]);
    capacity_ = size;
  }
  return data_.get();
}

// size_ is taken from whole_, which is declared first and so already filled; bytes has been moved
// from.
ByteSource::ByteSource(std::string bytes, std::string file)
    : whole_(std::move(bytes)), size_(whole_.size()), file_(std::move(file)) {}

ByteSource::ByteSource(const std::filesystem::path& path, size_t headSize,
                       const std::function<void(std::string_view head)>& checkHead)
    : file_(PathText(path)) {
  try {
    in_.emplace(path, platform::InputFile::Access::kRead);
    std::string head(headSize, '\0');
    // Cut to what was read, so a 3-byte file with a headSize of 8 shows checkHead 3 bytes, without
    // zero padding.
    head.resize(ReadUpToAt(*in_, head.data(), head.size(), 0));
    if (checkHead) checkHead(head);
    size_ = in_->Size();
  } catch (const IoError& e) {
    throw IoError(e.OsCode(), file_ + ": " + e.what());
  }
  // Offsets and sizes in these formats are 32 bits wide.
  if (size_ > std::numeric_limits<uint32_t>::max())
    throw GameFileError(file_, "larger than 4 GB, more than the format can address");
}

std::string_view ByteSource::Range(uint64_t offset, size_t size, ReadBuffer& buffer) const {
  // The null room is never touched, since held bytes return before any read.
  return Range(offset, size, in_ ? buffer.Room(size) : nullptr);
}

std::string_view ByteSource::Range(uint64_t offset, size_t size, char* room) const {
  if (!in_) return std::string_view(whole_).substr(static_cast<size_t>(offset), size);
  size_t got = 0;
  try {
    got = ReadUpToAt(*in_, room, size, offset);
  } catch (const IoError& e) {
    throw IoError(e.OsCode(), file_ + ": " + e.what());
  }
  if (got != size)
    throw GameFileError(file_, "cut short while it was read (" + std::to_string(size) +
                                   " bytes at " + std::to_string(offset) + " asked for, " +
                                   std::to_string(got) + " there)");
  return {room, size};
}

}  // namespace tessaly::game_data
