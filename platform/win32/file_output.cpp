#include "platform/file_output.h"

#include <windows.h>

#include <string>

#include "base/errors.h"
#include "platform/os_error.h"
#include "platform/win32/device_name.h"
#include "platform/win32/handle.h"
#include "platform/win32/read_only.h"

namespace tessaly::platform {
namespace {

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Opens for writing and refuses anything that is not a file on disk (a pipe, a console, a
// device), so no write waits on a reader, and any link: the link itself is opened, not followed,
// so one swapped in after the first look is seen too.
win32::OwnedHandle OpenOrThrow(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  if (win32::NamesDevice(path)) ThrowNotAFile();
  if (IsReparsePoint(GetFileAttributesW(path.c_str()))) ThrowSymbolicLink();
  if (win32::HasReadOnlyAttribute(path)) ThrowOsError(ERROR_ACCESS_DENIED);
  win32::OwnedHandle file(CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
  if (!file.Valid()) ThrowLastOsError();
  if (!file.IsDiskFile()) ThrowNotAFile();
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file.Get(), &info) && IsReparsePoint(info.dwFileAttributes))
    ThrowSymbolicLink();
  return file;
}

void WriteAllOrThrow(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    ThrowLastOsError();
  }
}

// What has to go before a line so that it starts a line of its own (see the header).
std::string MissingLineEnd(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return {};
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(size.QuadPart - 1);
  at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
  char last = '\n';
  DWORD got = 0;
  if (!ReadFile(file, &last, 1, &got, &at) || got != 1 || last == '\n') return {};
  return last == '\r' ? "\n" : "\r\n";
}

}  // namespace

void WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  win32::OwnedHandle file = OpenOrThrow(path, GENERIC_WRITE, CREATE_ALWAYS);
  WriteAllOrThrow(file.Get(), bytes);
  if (!file.Close()) ThrowLastOsError();
}

void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA puts every write at the current end, also when other processes append too.
  const win32::OwnedHandle file = OpenOrThrow(path, FILE_APPEND_DATA, OPEN_EXISTING);
  WriteAllOrThrow(file.Get(), bytes);
}

void AppendLineToExistingFile(const std::filesystem::path& path, std::string_view line) {
  const win32::OwnedHandle file =
      OpenOrThrow(path, FILE_APPEND_DATA | FILE_READ_DATA, OPEN_EXISTING);
  // One write, so that a line end added here never ends up apart from its line.
  WriteAllOrThrow(file.Get(), MissingLineEnd(file.Get()) + std::string(line));
}

bool CreateFileIfMissing(const std::filesystem::path& path) {
  for (;;) {
    try {
      OpenOrThrow(path, GENERIC_WRITE, CREATE_NEW);
      return true;
    } catch (const IoError& e) {
      if (e.OsCode() != ERROR_FILE_EXISTS) throw;
    }
    try {
      OpenOrThrow(path, GENERIC_WRITE, OPEN_EXISTING);
      return false;
    } catch (const IoError& e) {
      // Removed again between the two opens: try once more to be the one who makes it.
      if (e.OsCode() != ERROR_FILE_NOT_FOUND) throw;
    }
  }
}

}  // namespace tessaly::platform
