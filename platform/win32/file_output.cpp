#include "platform/file_output.h"

#include <windows.h>

#include <string>

#include "platform/os_error.h"
#include "platform/win32/device_name.h"
#include "platform/win32/handle.h"
#include "platform/win32/read_only.h"

namespace tessaly::platform {
namespace {

// Opens for writing and refuses anything that is not a file on disk (a pipe, a console, a
// device), so no write waits on a reader.
win32::OwnedHandle OpenOrThrow(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  if (win32::NamesDevice(path)) ThrowNotAFile();
  if (win32::HasReadOnlyAttribute(path)) ThrowOsError(ERROR_ACCESS_DENIED);
  win32::OwnedHandle file(CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastOsError();
  if (!file.IsDiskFile()) ThrowNotAFile();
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

void CreateFileIfMissing(const std::filesystem::path& path) {
  OpenOrThrow(path, GENERIC_WRITE, OPEN_ALWAYS);
}

}  // namespace tessaly::platform
