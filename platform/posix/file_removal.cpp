/*
 * Removes files, either by plain unlink or after their data has been overwritten. RemoveFile
 * refuses a file with the read-only attribute, which ResetFileAttributes clears beforehand. For
 * shredding, FileToShred::Open resolves a link, checks the file behind it and returns an object
 * that owns the descriptor; the caller writes, flushes and finally calls CloseAndDelete, which
 * removes the file's name and then the link.
 */
#include "platform/file_removal.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/posix/open_files.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {
namespace {

bool ClearReadOnly(const std::string& path, const struct stat& st) {
  // The mask drops the file type and keeps the mode bits: 0100444 becomes 0444, and with the
  // owner's write bit 0644.
  return !posix::HasReadOnlyAttribute(st) ||
         chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Owns fd_, which is -1 once CloseAndDelete has run. Destroying the object before that closes the
// descriptor and leaves the file in place.
class PosixFileToShred final : public FileToShred {
 public:
  PosixFileToShred(int fd, uint64_t size, std::string target, std::optional<std::string> link)
      : fd_(fd), size_(size), target_(std::move(target)), link_(std::move(link)) {}
  ~PosixFileToShred() override {
    if (fd_ >= 0) close(fd_);
  }

  uint64_t Size() const override { return size_; }

  // Continues at the descriptor's offset, so successive calls cover the file in order from its
  // first byte. After a short write the rest follows: if 1000 of 4096 bytes land, the next round
  // offers 3096.
  bool Write(const void* data, std::size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = ::write(fd_, bytes, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool Flush() override { return fsync(fd_) == 0; }

  bool CloseAndDelete() override {
    struct stat held {};
    // Has to come before the close, since the descriptor is what identifies the overwritten file.
    const bool known = fstat(fd_, &held) == 0;
    // On Linux the descriptor is gone even when close reports EINTR, so that counts as closed.
    const bool closed = close(fd_) == 0 || errno == EINTR;
    fd_ = -1;
    // The name must still lead to the file that was overwritten.
    struct stat named {};
    if (!closed || !known || lstat(target_.c_str(), &named) != 0 || !SameInode(held, named)) {
      return false;
    }
    if (unlink(target_.c_str()) != 0) return false;
    // The link goes last, so it stays when the file's own name could not be removed.
    return !link_ || unlink(link_->c_str()) == 0;
  }

 private:
  int fd_;
  uint64_t size_;
  std::string target_;
  std::optional<std::string> link_;
};

}  // namespace

bool ResetFileAttributes(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  // A link has no attributes of its own here, and what it leads to is not this call's to change.
  if (S_ISLNK(st.st_mode)) return true;
  if (!posix::HasReadOnlyAttribute(st)) return true;
  // Never through a link swapped in since the look.
  return fchmodat(AT_FDCWD, path.c_str(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

bool RemoveFile(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (posix::HasReadOnlyAttribute(st)) {
    // unlink goes by the folder's permissions rather than the file's, so the refusal is made here,
    // with errno set as a failed call would set it.
    errno = EACCES;
    return false;
  }
  return unlink(path.c_str()) == 0;
}

std::unique_ptr<FileToShred> FileToShred::Open(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return nullptr;
  std::string target = path.string();
  std::optional<std::string> link;
  if (S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr || lstat(resolved, &st) != 0) return nullptr;
    link = target;
    target = resolved;
  }
  // Only a regular file whose data no other name shares; one held open elsewhere would have its
  // data overwritten under its reader.
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || posix::HeldOpenByAnyProcess(st)) {
    return nullptr;
  }
  ClearReadOnly(target, st);
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return nullptr;
  struct stat opened {};
  // The open looked the name up afresh, so its inode must match the one checked above, and no
  // second name may have appeared since.
  if (fstat(fd, &opened) != 0 || !SameInode(opened, st) || opened.st_nlink != 1) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileToShred>(fd, static_cast<uint64_t>(opened.st_size),
                                            std::move(target), std::move(link));
}

}  // namespace tessaly::platform
