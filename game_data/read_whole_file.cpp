#include "game_data/read_whole_file.h"

#include <limits>

#include "base/errors.h"
#include "base/text.h"
#include "game_data/byte_reader.h"
#include "platform/whole_file.h"

namespace tessaly::game_data {

std::string PathText(const std::filesystem::path& path) {
  return text::PathToUtf8(path);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  try {
    // Offsets and sizes in these formats are 32 bits wide.
    return platform::ReadWholeFile(path, std::numeric_limits<uint32_t>::max());
  } catch (const platform::FileTooLarge&) {
    throw GameFileError(PathText(path), "larger than 4 GB, more than the format can address");
  } catch (const IoError& e) {
    throw IoError(e.OsCode(), PathText(path) + ": " + e.what());
  }
}

}  // namespace tessaly::game_data
