#include "platform/file_rewrite.h"
#include "platform/posix/read_only.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/os_error.h"

namespace tessaly::platform {
namespace {

// The file a write lands in: symbolic links resolved, so the link itself stays in place.
std::filesystem::path Target(const std::filesystem::path& path) {
  std::error_code ec;
  auto resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

// Stands for "not a file on disk" among the errno values RefusalFor returns.
constexpr int kNotAFile = -1;

// 0 when an existing file may be written, otherwise the error that refuses it.
int RefusalFor(const std::filesystem::path& file, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotAFile;
  if (posix::HasReadOnlyAttribute(st)) return EACCES;
  if (access(file.c_str(), W_OK) != 0) return errno;
  return 0;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting a failed close (delayed write errors show up there).
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) ThrowLastOsError();
  }

 private:
  int fd_;
};

[[noreturn]] void ThrowRefusal(int refusal) {
  if (refusal == kNotAFile) ThrowNotAFile();
  ThrowOsError(refusal);
}

void WriteAll(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastOsError();
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    at += n;
  }
}

void CreateNew(const std::filesystem::path& file, std::string_view bytes) {
  Fd fd(open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) ThrowLastOsError();
  try {
    WriteAll(fd.get(), bytes, 0);
    if (fsync(fd.get()) != 0) ThrowLastOsError();
    fd.Close();
  } catch (...) {
    unlink(file.c_str());
    throw;
  }
}

void RewriteInPlace(const std::filesystem::path& file, const struct stat& st,
                    std::string_view bytes) {
  // Not waiting on a pipe that took the file's place since it was looked at.
  Fd fd(open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENXIO) ThrowNotAFile();
    ThrowLastOsError();
  }
  struct stat opened {};
  if (fstat(fd.get(), &opened) != 0) ThrowLastOsError();
  if (!S_ISREG(opened.st_mode)) ThrowNotAFile();
  // Claim the space before touching a byte, so a full disk fails while the old text is whole.
  if (static_cast<off_t>(bytes.size()) > st.st_size) {
    const int rc = posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) ThrowOsError(rc);
  }
  WriteAll(fd.get(), bytes, 0);
  if (ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) ThrowLastOsError();
  if (fsync(fd.get()) != 0) ThrowLastOsError();
  fd.Close();
}

}  // namespace

bool MayRewrite(const std::filesystem::path& path) {
  const auto file = Target(path);
  struct stat st {};
  if (stat(file.c_str(), &st) == 0) return RefusalFor(file, st) == 0;
  if (errno != ENOENT) return false;
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  struct stat dir {};
  return stat(folder.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode) &&
         access(folder.c_str(), W_OK | X_OK) == 0;
}

void RewriteFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto file = Target(path);
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) {
    if (errno != ENOENT) ThrowLastOsError();
    CreateNew(file, bytes);
    return;
  }
  if (const int refusal = RefusalFor(file, st)) ThrowRefusal(refusal);

  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int tfd = mkostemp(temp.data(), O_CLOEXEC);
  if (tfd < 0) {
    if (errno == EACCES || errno == EPERM) return RewriteInPlace(file, st, bytes);
    ThrowLastOsError();
  }
  Fd fd(tfd);
  try {
    if (fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
      // Only a privileged process may give a file away; anyone else keeps their own ownership.
    }
    if (fchmod(fd.get(), st.st_mode & 07777) != 0) ThrowLastOsError();
    WriteAll(fd.get(), bytes, 0);
    if (fsync(fd.get()) != 0) ThrowLastOsError();
    fd.Close();
    if (rename(temp.c_str(), file.c_str()) != 0) ThrowLastOsError();
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
}

}  // namespace tessaly::platform
