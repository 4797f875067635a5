#include "game_data/read_whole_file.h"

#include <limits>

#include "base/errors.h"
#include "base/text.h"
#include "game_data/byte_reader.h"
#include "platform/input_file.h"

namespace tessaly::game_data {

std::string PathText(const std::filesystem::path& path) {
  return text::PathToUtf8(path);
}

namespace {

// Reads on from `done` bytes into `bytes` until it is full or the file ends; returns how many
// bytes it holds.
size_t ReadInto(platform::InputFile& in, std::string& bytes, size_t done) {
  while (done < bytes.size()) {
    const size_t got = in.Read(bytes.data() + done, bytes.size() - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
  return ReadWholeFile(path, 0, nullptr);
}

std::string ReadWholeFile(const std::filesystem::path& path, size_t headSize,
                          const std::function<void(std::string_view head)>& checkHead) {
  try {
    platform::InputFile in(path, platform::InputFile::Access::kRead);
    std::string bytes(headSize, '\0');
    bytes.resize(ReadInto(in, bytes, 0));
    if (checkHead) checkHead(bytes);
    const uint64_t size = in.Size();
    // Offsets and sizes in these formats are 32 bits wide.
    if (size > std::numeric_limits<uint32_t>::max())
      throw GameFileError(PathText(path), "larger than 4 GB, more than the format can address");
    const size_t done = bytes.size();
    if (done == headSize && size > done) {
      bytes.resize(static_cast<size_t>(size));
      bytes.resize(ReadInto(in, bytes, done));
    }
    return bytes;
  } catch (const IoError& e) {
    throw IoError(e.OsCode(), PathText(path) + ": " + e.what());
  }
}

}  // namespace tessaly::game_data
