#include "platform/output_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/input_file.h"
#include "platform/os_error.h"

namespace tessaly::platform {
namespace {

HANDLE AsHandle(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path, Creation creation) {
  // Others may go on reading and writing the file while it is open here.
  const HANDLE file = CreateFileW(
      path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      creation == Creation::kNewOnly ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastOsError();
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    ThrowNotAFile();
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

void OutputFile::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    DWORD put = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!WriteFile(AsHandle(handle_), bytes, ask, &put, nullptr)) ThrowLastOsError();
    bytes += put;
    size -= put;
  }
}

void OutputFile::CopyFrom(InputFile& source, std::uint64_t size) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  const auto buffer =
      std::make_unique<char[]>(static_cast<std::size_t>(std::min<std::uint64_t>(size, kPiece)));
  while (size > 0) {
    const std::size_t got =
        source.Read(buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(size, kPiece)));
    if (got == 0) ThrowReadBeyondEnd();
    Write(buffer.get(), got);
    size -= got;
  }
}

void OutputFile::Close() {
  if (handle_ == kClosed) return;
  if (!CloseHandle(AsHandle(std::exchange(handle_, kClosed)))) ThrowLastOsError();
}

void OutputFile::CloseQuietly() noexcept {
  if (handle_ != kClosed) CloseHandle(AsHandle(std::exchange(handle_, kClosed)));
}

}  // namespace tessaly::platform
