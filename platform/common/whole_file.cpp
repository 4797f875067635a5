#include "platform/whole_file.h"

#include <algorithm>
#include <memory>

#include "platform/input_file.h"

namespace tessaly::platform {

std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
  InputFile in(path, InputFile::Access::kRead);
  const std::uint64_t size = in.Size();
  if (size > maxBytes) throw FileTooLarge(maxBytes);
  // Appended chunk by chunk into room reserved for the whole: a string sized first would be
  // zero-filled only to be overwritten. Files of /proc say 0 and are read to their end all the
  // same.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size));
  constexpr size_t kChunk = 64 * 1024;
  // Not zero-filled either: a scan of /proc reads hundreds of these files.
  const auto chunk = std::make_unique_for_overwrite<char[]>(kChunk);
  for (;;) {
    const size_t got = in.Read(chunk.get(), kChunk);
    if (got == 0) break;
    if (got > maxBytes - bytes.size()) throw FileTooLarge(maxBytes);
    bytes.append(chunk.get(), got);
  }
  return bytes;
}

}  // namespace tessaly::platform
