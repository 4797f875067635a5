#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/os_error.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {

void LinkFile(const std::filesystem::path& existing, const std::filesystem::path& newName) {
  if (link(existing.c_str(), newName.c_str()) != 0) ThrowLastOsError();
}

void MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (rename(from.c_str(), to.c_str()) != 0) ThrowLastOsError();
}

void CheckReplaceable(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    ThrowLastOsError();
  }
  if (S_ISLNK(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) ThrowOsError(EISDIR);
  if (!S_ISREG(st.st_mode)) ThrowNotAFile();
  if (posix::HasReadOnlyAttribute(st) || access(path.c_str(), W_OK) != 0) ThrowOsError(EACCES);
}

void CopyPermissions(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Only a privileged process may give a file away; anyone else keeps their own ownership.
  if (lchown(to.c_str(), st.st_uid, st.st_gid) != 0) {
  }
  chmod(to.c_str(), st.st_mode & 07777);
}

void ReplaceWithEmptyFile(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // Hidden, so that one left behind by a killed process stays out of listings. Made with open()
  // rather than mkstemp so that it gets the permissions of any new file (the umask applied).
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = (folder / ("." + path.filename().string() + "." + std::to_string(getpid()) + "." +
                      std::to_string(counter++)))
               .string();
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) ThrowLastOsError();
  }
  if (fd < 0) ThrowOsError(EEXIST);
  int failure = close(fd) == 0 ? 0 : errno;
  if (failure == 0 && rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temp.c_str());
    ThrowOsError(failure);
  }
}

}  // namespace tessaly::platform
