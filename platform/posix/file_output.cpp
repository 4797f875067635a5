#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/errors.h"
#include "platform/os_error.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {
namespace {

// Refuses an existing path that is no regular file or that carries the read-only attribute.
void RefuseUnwritable(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) ThrowSymbolicLink();
  if (S_ISDIR(st.st_mode)) ThrowOsError(EISDIR);
  if (!S_ISREG(st.st_mode)) ThrowNotAFile();
  if (posix::HasReadOnlyAttribute(st)) ThrowOsError(EACCES);
}

// Opens for writing without ever waiting on a pipe or following a link: what is found at the
// path is checked before the open, and the opened file once more in case it was swapped in
// between; O_NOFOLLOW covers a link swapped in.
int OpenForWriting(const std::filesystem::path& path, int flags) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) RefuseUnwritable(st);
  int fd;
  do {
    fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A pipe without a reader, swapped in after the check.
    if (errno == ENXIO) ThrowNotAFile();
    if (errno == ELOOP) ThrowSymbolicLink();
    ThrowLastOsError();
  }
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    ThrowOsError(err);
  }
  try {
    RefuseUnwritable(st);
  } catch (...) {
    close(fd);
    throw;
  }
  // Regular files never block: the flag only had to keep the open from waiting, and it can
  // stay set.
  return fd;
}

// Writes everything or closes the file and raises.
void WriteAllOrThrow(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      close(fd);
      ThrowOsError(err);
    }
    done += static_cast<size_t>(n);
  }
}

// What has to go before a line so that it starts a line of its own: nothing after a line end or
// in an empty file; otherwise the line end the cut-off line is missing. Unknown (the file cannot
// be read) counts as ended.
std::string_view MissingLineEnd(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == 0) return {};
  char last = '\n';
  if (pread(fd, &last, 1, st.st_size - 1) != 1) return {};
  if (last == '\n') return {};
  return last == '\r' ? "\n" : "\r\n";
}

}  // namespace

void WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = OpenForWriting(path, O_WRONLY | O_CREAT | O_TRUNC);
  WriteAllOrThrow(fd, bytes);
  if (close(fd) != 0) ThrowLastOsError();
}

void AppendToExistingFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_APPEND puts every write at the current end, also when other processes append too.
  const int fd = OpenForWriting(path, O_WRONLY | O_APPEND);
  WriteAllOrThrow(fd, bytes);
  // The bytes are with the system once written; a failing close does not make the line unwritten,
  // and repeating the append would store it twice.
  close(fd);
}

void AppendLineToExistingFile(const std::filesystem::path& path, std::string_view line) {
  int fd;
  try {
    fd = OpenForWriting(path, O_RDWR | O_APPEND);
  } catch (const IoError& e) {
    // A file this user may write but not read still takes the line, unchecked.
    if (e.OsCode() != EACCES) throw;
    return AppendToExistingFile(path, line);
  }
  // One write, so that a line end added here never ends up apart from its line.
  const std::string bytes = std::string(MissingLineEnd(fd)) + std::string(line);
  WriteAllOrThrow(fd, bytes);
  close(fd);
}

bool CreateFileIfMissing(const std::filesystem::path& path) {
  for (;;) {
    try {
      close(OpenForWriting(path, O_WRONLY | O_CREAT | O_EXCL));
      return true;
    } catch (const IoError& e) {
      if (e.OsCode() != EEXIST) throw;
    }
    try {
      close(OpenForWriting(path, O_WRONLY));
      return false;
    } catch (const IoError& e) {
      // Removed again between the two opens: try once more to be the one who makes it.
      if (e.OsCode() != ENOENT) throw;
    }
  }
}

}  // namespace tessaly::platform
