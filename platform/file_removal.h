#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tessaly::platform {

// Leaves a file with the archive attribute alone: read-only, hidden and system are cleared. On
// POSIX the read-only stand-in (no write permission for anyone) is cleared by giving the owner
// write permission; hidden and system have nothing to clear there. A symbolic link's own
// attributes are reset (on POSIX it has none); the file it leads to is never touched.
bool ResetFileAttributes(const std::filesystem::path& path);

// Deletes a file; a symbolic link itself is deleted, not what it points to. As on Windows, a
// file with the read-only attribute (on POSIX its stand-in) is refused, whoever asks.
bool RemoveFile(const std::filesystem::path& path);

// A file opened to be overwritten in place and then deleted. Only a regular file whose data no
// other name shares is taken: a file with several hard links is refused, and a symbolic link is
// followed to its target only when that target has a single name. A file that any process holds
// open is refused too. Opening clears the file's attributes as ResetFileAttributes does.
class FileToShred {
 public:
  // Empty when the file is refused or cannot be opened; then nothing was changed.
  static std::unique_ptr<FileToShred> Open(const std::filesystem::path& path);
  virtual ~FileToShred() = default;

  virtual uint64_t Size() const = 0;
  // Writes at the current position, which starts at the beginning of the file.
  virtual bool Write(const void* data, std::size_t size) = 0;
  // Asks the system to put what was written on the disk before returning.
  virtual bool Flush() = 0;
  // Closes the file and deletes it, and the symbolic link that led to it; true when both went.
  virtual bool CloseAndDelete() = 0;
};

}  // namespace tessaly::platform
