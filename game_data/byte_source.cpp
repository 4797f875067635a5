#include "game_data/byte_source.h"

#include <limits>

#include "base/errors.h"
#include "game_data/byte_reader.h"
#include "game_data/read_whole_file.h"

namespace tessaly::game_data {
namespace {

// Reads until `size` bytes are in `into` or the file ends; returns how many it read.
size_t ReadUpTo(platform::InputFile& in, char* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const size_t got = in.Read(into + done, size - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace

char* ReadBuffer::Room(size_t size) {
  if (size > capacity_) {
    data_.reset(new char[size]);
    capacity_ = size;
  }
  return data_.get();
}

ByteSource::ByteSource(std::string bytes, std::string file)
    : whole_(std::move(bytes)), size_(whole_.size()), file_(std::move(file)) {}

ByteSource::ByteSource(const std::filesystem::path& path, size_t headSize,
                       const std::function<void(std::string_view head)>& checkHead)
    : file_(PathText(path)) {
  try {
    in_.emplace(path, platform::InputFile::Access::kRead);
    std::string head(headSize, '\0');
    head.resize(ReadUpTo(*in_, head.data(), head.size()));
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
  if (!in_) return std::string_view(whole_).substr(static_cast<size_t>(offset), size);
  char* room = buffer.Room(size);
  size_t got = 0;
  try {
    in_->Seek(offset);
    got = ReadUpTo(*in_, room, size);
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
