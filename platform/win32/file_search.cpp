#include "platform/file_search.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

std::optional<FoundFile> FindFirstMatch(const std::string& pattern) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(win32::Widen(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FoundFile> found;
  do {
    std::string name = win32::Narrow(data.cFileName);
    if (name == "." || name == "..") continue;
    FoundFile f;
    f.name = std::move(name);
    f.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    f.size = f.directory ? 0 : (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    FILETIME local;
    WORD date = 0, time = 0;
    if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
        FileTimeToDosDateTime(&local, &date, &time)) {
      f.write_time = LocalFileTime{1980 + (date >> 9), (date >> 5) & 15, date & 31,
                                   time >> 11,         (time >> 5) & 63, (time & 31) * 2};
    }
    found = std::move(f);
    break;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

}  // namespace tessaly::platform
