/*
 * Decides whether a file is open somewhere by comparing its device and inode numbers with what the
 * entries of the numbered folders under /proc lead to. FileInUse first answers false for paths it
 * cannot stat and for directories, then tries an open of its own. That descriptor is closed before
 * the scan, which would otherwise find this very process.
 */
#include "platform/file_in_use.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/posix/open_files.h"

namespace tessaly::platform {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool SameFile(const std::string& link, const struct stat& target) {
  struct stat st {};
  return stat(link.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
}

bool IsNumber(const char* s) {
  if (*s == 0) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

}  // namespace

namespace posix {

bool HeldOpenByAnyProcess(const struct stat& target) {
  std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
  if (!proc) return false;
  while (const dirent* p = readdir(proc.get())) {
    if (!IsNumber(p->d_name)) continue;
    const std::string base = std::string("/proc/") + p->d_name;
    if (SameFile(base + "/exe", target)) return true;
    std::unique_ptr<DIR, DirCloser> fds(opendir((base + "/fd").c_str()));
    // A process whose descriptors may not be listed is passed over, so false means that no holder
    // was found, not that none exists.
    if (!fds) continue;
    while (const dirent* f = readdir(fds.get())) {
      if (IsNumber(f->d_name) && SameFile(base + "/fd/" + f->d_name, target)) return true;
    }
  }
  return false;
}

}  // namespace posix

bool FileInUse(const std::filesystem::path& path) {
  struct stat target {};
  if (stat(path.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) return false;
  // Non-blocking, so that a FIFO without a writer does not hang the question.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // Whatever the reason, a failed open counts as in use, missing read permission included.
  if (fd < 0) return true;
  close(fd);
  return posix::HeldOpenByAnyProcess(target);
}

}  // namespace tessaly::platform
