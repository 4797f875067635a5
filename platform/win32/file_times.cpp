#include "platform/file_times.h"

#include <windows.h>

#include "platform/win32/device_name.h"
#include "platform/win32/file_time.h"
#include "platform/win32/handle.h"
#include "platform/win32/read_only.h"

namespace tessaly::platform {
namespace {

HANDLE OpenFile(const std::filesystem::path& path, DWORD access, DWORD sharing) {
  if (win32::NamesDevice(path)) return INVALID_HANDLE_VALUE;
  // Wine run by root would let a read-only file be opened for writing; Windows never does.
  if ((access & GENERIC_WRITE) && win32::HasReadOnlyAttribute(path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

bool ToFileTime(const LocalMoment& m, FILETIME& utc) {
  if (m.year < 1601) return false;
  SYSTEMTIME s{};
  s.wYear = static_cast<WORD>(m.year);
  s.wMonth = static_cast<WORD>(m.month);
  s.wDay = static_cast<WORD>(m.day);
  s.wHour = static_cast<WORD>(m.hour);
  s.wMinute = static_cast<WORD>(m.minute);
  s.wSecond = static_cast<WORD>(m.second);
  s.wMilliseconds = static_cast<WORD>(m.millisecond);
  FILETIME local;
  return SystemTimeToFileTime(&s, &local) && LocalFileTimeToFileTime(&local, &utc);
}

std::optional<LocalMoment> ToLocal(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME s;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &s)) {
    return std::nullopt;
  }
  return LocalMoment{s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}

}  // namespace

bool SetLastWriteTime(const std::filesystem::path& path, const LocalMoment& modified) {
  FILETIME utc;
  if (!ToFileTime(modified, utc)) return false;
  const win32::OwnedHandle file(OpenFile(path, GENERIC_WRITE, 0));
  return file.IsDiskFile() && SetFileTime(file.Get(), nullptr, nullptr, &utc);
}

std::optional<FileMoments> ReadFileTimes(const std::filesystem::path& path) {
  const win32::OwnedHandle file(OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
  FILETIME created, accessed, written;
  if (!file.IsDiskFile() || !GetFileTime(file.Get(), &created, &accessed, &written)) {
    return std::nullopt;
  }
  return FileMoments{ToLocal(created), ToLocal(written), ToLocal(accessed)};
}

bool WriteFileTimes(const std::filesystem::path& path, const LocalMoment& created,
                    const LocalMoment& modified, const LocalMoment& accessed) {
  FILETIME c, m, a;
  if (!ToFileTime(created, c) || !ToFileTime(modified, m) || !ToFileTime(accessed, a)) {
    return false;
  }
  const win32::OwnedHandle file(OpenFile(path, GENERIC_WRITE, FILE_SHARE_READ));
  return file.IsDiskFile() && SetFileTime(file.Get(), &c, &a, &m);
}

std::optional<std::chrono::system_clock::time_point> RegularFileWriteTime(
    const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // Only a search for the exact name gives the reparse tag, which tells a link from a cloud
    // file's placeholder; a name with a wildcard would match others.
    if (path.filename().native().find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(find);
    if (IsReparseTagNameSurrogate(found.dwReserved0)) return std::nullopt;
  }
  return win32::SystemClockTime(data.ftLastWriteTime);
}

}  // namespace tessaly::platform
