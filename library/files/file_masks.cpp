#include "library/files/file_masks.h"

#include "platform/file_search.h"
#include "platform/paths.h"

namespace tessaly::file_masks {

std::string FolderPart(const std::string& mask) {
  // Windows also takes "/" and a drive's colon as the end of a folder.
  const char* delimiters = platform::PathDelimiter() == '\\' ? "\\/:" : "/";
  const size_t last = mask.find_last_of(delimiters);
  return last == std::string::npos ? std::string() : mask.substr(0, last + 1);
}

void ForEachFile(const std::string& mask, const std::function<void(const MatchedFile&)>& visit) {
  const std::string folder = FolderPart(mask);
  platform::ForEachMatch(mask, [&](const platform::FoundFile& found) {
    if (found.directory) return true;
    MatchedFile file;
    file.path = folder + found.name;
    if (const auto& t = found.write_time_seconds) {
      file.hasWriteTime = true;
      file.writeTime =
          EncodeDateTime({{t->year, t->month, t->day}, {t->hour, t->minute, t->second & ~1, 0}});
    }
    visit(file);
    return true;
  });
}

}  // namespace tessaly::file_masks
