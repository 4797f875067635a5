#include "platform/input_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/os_error.h"
#include "platform/win32/device_name.h"
#include "platform/win32/read_only.h"

namespace tessaly::platform {
namespace {

HANDLE AsHandle(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

}  // namespace

InputFile::InputFile(const std::filesystem::path& path, Access access) {
  if (win32::NamesDevice(path)) ThrowNotAFile();
  if (access == Access::kReadRequireWrite && win32::HasReadOnlyAttribute(path)) {
    ThrowOsError(ERROR_ACCESS_DENIED);
  }
  const DWORD rights =
      access == Access::kReadRequireWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  // Others may go on reading, and writing unless this open denies it.
  const DWORD sharing =
      access == Access::kReadDenyWrite ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE file = CreateFileW(path.c_str(), rights, sharing, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastOsError();
  // A pipe or device could keep a read waiting for ever.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    ThrowNotAFile();
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_at_open_ = Size();
}

std::uint64_t InputFile::Size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(AsHandle(handle_), &size)) ThrowLastOsError();
  return static_cast<std::uint64_t>(size.QuadPart);
}

void InputFile::Seek(std::uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) ThrowOsError(ERROR_NEGATIVE_SEEK);
  if (!SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) ThrowLastOsError();
}

std::size_t InputFile::Read(void* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(AsHandle(handle_), buffer, ask, &got, nullptr)) ThrowLastOsError();
  return got;
}

std::size_t InputFile::ReadAt(void* buffer, std::size_t size, std::uint64_t offset) const {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return 0;
  // On a handle opened for synchronous reads the offset goes with the call, and the read still
  // completes before ReadFile returns.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(AsHandle(handle_), buffer, ask, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    ThrowLastOsError();
  }
  return got;
}

void InputFile::Close() noexcept {
  if (handle_ != kClosed) CloseHandle(AsHandle(std::exchange(handle_, kClosed)));
}

}  // namespace tessaly::platform
