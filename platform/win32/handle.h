#pragma once

#include <windows.h>

#include <utility>

namespace tessaly::platform::win32 {

// Owns a kernel object handle and closes it once. Windows calls return either null or
// INVALID_HANDLE_VALUE for "no handle", depending on the call; both count as none here.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() {
    if (Valid()) CloseHandle(handle_);
  }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      if (Valid()) CloseHandle(handle_);
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // An open file on disk, not a pipe, console or device.
  bool IsDiskFile() const { return Valid() && GetFileType(handle_) == FILE_TYPE_DISK; }

  // Closes now, for callers that must hear about it: a file's last write can fail only here.
  // False with the system's error code set when the close failed.
  bool Close() { return !Valid() || CloseHandle(std::exchange(handle_, nullptr)) != 0; }

 private:
  HANDLE handle_;
};

}  // namespace tessaly::platform::win32
