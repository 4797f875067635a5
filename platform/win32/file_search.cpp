#include "platform/file_search.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

FoundFile Describe(const WIN32_FIND_DATAW& data) {
  FoundFile f;
  f.name = win32::Narrow(data.cFileName);
  f.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  f.size = f.directory ? 0 : (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  FILETIME local;
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return f;
  WORD date = 0, time = 0;
  if (FileTimeToDosDateTime(&local, &date, &time)) {
    f.write_time = LocalFileTime{1980 + (date >> 9), (date >> 5) & 15, date & 31,
                                 time >> 11,         (time >> 5) & 63, (time & 31) * 2};
  }
  SYSTEMTIME s;
  if (FileTimeToSystemTime(&local, &s)) {
    f.write_time_seconds = LocalFileTime{s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
  }
  return f;
}

}  // namespace

void ForEachMatch(const std::string& pattern, const std::function<bool(const FoundFile&)>& visit) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(win32::Widen(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (!visit(Describe(data))) break;
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::wstring pattern = win32::Widen(folder);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' &&
      pattern.back() != L':') {
    pattern += L'\\';
  }
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    // Junctions and folder links can lead back up the tree.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      names.push_back(win32::Narrow(name));
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

std::string FindInTree(const std::string& base, const std::string& name) {
  return FindInTreeBySearch(base, name, '\\');
}

}  // namespace tessaly::platform
