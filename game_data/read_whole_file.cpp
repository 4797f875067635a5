#include "game_data/read_whole_file.h"

#include <limits>
#include <memory>

#include "base/errors.h"
#include "base/text.h"
#include "game_data/byte_reader.h"
#include "platform/input_file.h"

namespace tessaly::game_data {

std::string PathText(const std::filesystem::path& path) {
  return text::PathToUtf8(path);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  try {
    platform::InputFile in(path, platform::InputFile::Access::kRead);
    const uint64_t size = in.Size();
    // Offsets and sizes in these formats are 32 bits wide.
    if (size > std::numeric_limits<uint32_t>::max())
      throw GameFileError(PathText(path), "larger than 4 GB, more than the format can address");
    // Appended chunk by chunk into room reserved for the whole: a string sized first would be
    // zero-filled only to be overwritten. A file that grows meanwhile is read to its end.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    constexpr size_t kChunk = 64 * 1024;
    const auto chunk = std::make_unique<char[]>(kChunk);
    for (;;) {
      const size_t got = in.Read(chunk.get(), kChunk);
      if (got == 0) break;
      if (bytes.size() + got > std::numeric_limits<uint32_t>::max())
        throw GameFileError(PathText(path), "larger than 4 GB, more than the format can address");
      bytes.append(chunk.get(), got);
    }
    return bytes;
  } catch (const IoError& e) {
    throw IoError(e.OsCode(), PathText(path) + ": " + e.what());
  }
}

}  // namespace tessaly::game_data
