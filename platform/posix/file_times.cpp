#include "platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/posix/open_files.h"
#include "platform/posix/read_only.h"

namespace tessaly::platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int OpenFile(const std::filesystem::path& path, int flags) {
  int fd;
  // Non-blocking, so that a FIFO never holds the call.
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsRegularFile(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Opened for writing as Windows allows it: a file with the read-only attribute is refused to
// every user, root too.
int OpenForWriting(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || posix::HasReadOnlyAttribute(st)) {
    return -1;
  }
  return OpenFile(path, O_WRONLY);
}

bool ValidMoment(const LocalMoment& m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m.year < 1601 || m.year > 30827 || m.month < 1 || m.month > 12) return false;
  const bool leap = (m.year % 4 == 0 && m.year % 100 != 0) || m.year % 400 == 0;
  const int days = m.month == 2 && leap ? 29 : kDays[m.month - 1];
  return m.day >= 1 && m.day <= days && m.hour >= 0 && m.hour < 24 && m.minute >= 0 &&
         m.minute < 60 && m.second >= 0 && m.second < 60 && m.millisecond >= 0 &&
         m.millisecond < 1000;
}

// Local calendar fields to the system's time; false when the fields make no moment here.
bool ToTimespec(const LocalMoment& m, struct timespec& out) {
  if (!ValidMoment(m)) return false;
  std::tm t{};
  t.tm_year = m.year - 1900;
  t.tm_mon = m.month - 1;
  t.tm_mday = m.day;
  t.tm_hour = m.hour;
  t.tm_min = m.minute;
  t.tm_sec = m.second;
  t.tm_isdst = -1;  // the zone's own rule for that day
  errno = 0;
  const time_t seconds = mktime(&t);
  if (seconds == static_cast<time_t>(-1) && errno != 0) return false;
  out.tv_sec = seconds;
  out.tv_nsec = static_cast<long>(m.millisecond) * 1'000'000;
  return true;
}

std::optional<LocalMoment> ToLocal(int64_t seconds, uint32_t nanoseconds) {
  const auto s = static_cast<time_t>(seconds);
  std::tm t{};
  if (localtime_r(&s, &t) == nullptr) return std::nullopt;
  return LocalMoment{t.tm_year + 1900,
                     t.tm_mon + 1,
                     t.tm_mday,
                     t.tm_hour,
                     t.tm_min,
                     t.tm_sec,
                     static_cast<int>(nanoseconds / 1'000'000)};
}

}  // namespace

bool SetLastWriteTime(const std::filesystem::path& path, const LocalMoment& modified) {
  struct timespec times[2] = {{0, UTIME_OMIT}, {}};
  if (!ToTimespec(modified, times[1])) return false;
  struct stat st {};
  // No sharing: any process holding the file open, this one included, makes the open fail.
  if (stat(path.c_str(), &st) != 0 || posix::HeldOpenByAnyProcess(st)) return false;
  const Descriptor fd(OpenForWriting(path));
  return fd.get() >= 0 && IsRegularFile(fd.get()) && futimens(fd.get(), times) == 0;
}

std::optional<FileMoments> ReadFileTimes(const std::filesystem::path& path) {
  const Descriptor fd(OpenFile(path, O_RDONLY));
  if (fd.get() < 0 || !IsRegularFile(fd.get())) return std::nullopt;
  struct statx sx {};
  if (statx(fd.get(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    return std::nullopt;
  }
  FileMoments moments;
  // No birth time on this file system: the last status change stands in for it.
  const statx_timestamp& created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  moments.created = ToLocal(created.tv_sec, created.tv_nsec);
  moments.modified = ToLocal(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  moments.accessed = ToLocal(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  return moments;
}

bool WriteFileTimes(const std::filesystem::path& path, const LocalMoment& created,
                    const LocalMoment& modified, const LocalMoment& accessed) {
  struct timespec times[2] = {};
  struct timespec unused {};
  if (!ToTimespec(created, unused) || !ToTimespec(accessed, times[0]) ||
      !ToTimespec(modified, times[1])) {
    return false;
  }
  const Descriptor fd(OpenForWriting(path));
  struct stat before {};
  if (fd.get() < 0 || fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode) ||
      futimens(fd.get(), times) != 0) {
    return false;
  }
  // A file system keeps only its own range of moments (ext4: 1901-12-13 to 2446-05-10, or to 2038
  // with small inodes) and clamps the rest without an error. Such a moment was not set: the file
  // gets its times back. The leeway covers coarse file systems (FAT: 2 s, the day for access).
  struct stat after {};
  if (fstat(fd.get(), &after) != 0) return true;
  const auto off = [](const struct timespec& kept, const struct timespec& asked, time_t leeway) {
    return kept.tv_sec - asked.tv_sec > leeway || asked.tv_sec - kept.tv_sec > leeway;
  };
  if (!off(after.st_mtim, times[1], 2) && !off(after.st_atim, times[0], 86400)) return true;
  const struct timespec old[2] = {before.st_atim, before.st_mtim};
  futimens(fd.get(), old);
  return false;
}

std::optional<std::chrono::system_clock::time_point> RegularFileWriteTime(
    const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

}  // namespace tessaly::platform
