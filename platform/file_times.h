#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace tessaly::platform {

// A moment as calendar fields of the system's local time, to the millisecond.
struct LocalMoment {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

struct FileMoments {
  // Each is empty when the system cannot turn that time into local calendar fields.
  // Creation: on POSIX the birth time where the file system keeps one, else the last status
  // change.
  std::optional<LocalMoment> created;
  std::optional<LocalMoment> modified;
  std::optional<LocalMoment> accessed;
};

// Sets the last-write time of a file opened for writing with no sharing; its creation and
// last-access times stay. Fails when the file is missing, is no regular file, may not be written
// (the read-only attribute counts for every user) or is held open by any process, this one
// included.
bool SetLastWriteTime(const std::filesystem::path& path, const LocalMoment& modified);

// The three times of a regular file opened for reading; empty when it cannot be opened or its
// times cannot be read.
std::optional<FileMoments> ReadFileTimes(const std::filesystem::path& path);

// Sets the three times of a regular file opened for writing. Every moment must be a valid time
// from 1601 on, or nothing is written. POSIX keeps no settable birth time: `created` is checked
// but not stored there, and the result tells whether the other two were set; a moment the file
// system would clamp (ext4 ends in 2446) counts as not set, and the file keeps its old times.
bool WriteFileTimes(const std::filesystem::path& path, const LocalMoment& created,
                    const LocalMoment& modified, const LocalMoment& accessed);

// When the regular file of that name was last written, from one look at the name itself: nullopt
// for a symbolic link (on Windows a name-surrogate reparse point: links and junctions, not a
// cloud file's placeholder), a folder, anything else that is no regular file, or nothing there.
std::optional<std::chrono::system_clock::time_point> RegularFileWriteTime(
    const std::filesystem::path& path);

}  // namespace tessaly::platform
