// Save-file cases that rest on POSIX: users and permission bits (a file that only its owner may
// write is refused to everyone else; Windows has the read-only attribute instead, which
// character_test.cpp covers on both systems), pipes and devices in a folder, and the process's
// own memory and read counters (getrusage, /proc/self/io) that show what a load cost.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/errors.h"
#include "character/character.h"
#include "platform/os_error.h"
#include "tests/support/character_load.h"
#include "tests/support/save_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace tessaly::character {
namespace {

using testing::LoadError;

using testing::CharacterSpec;
using testing::MakeCharacterFile;
using testing::SaveFileBuilder;
using testing::TempDir;

// The reader opens with write access although it never writes, so a read-only save is refused.
// As root every file is writable; the load therefore runs as nobody, on a file nobody owns and
// may read, first writable (loads) and then read-only (refused). The shared helper also drops
// root's supplementary groups: a login shell's root keeps group 0, which would give nobody the
// group's rights (none) on root's folders instead of everyone's.
TEST(CharacterPermissions, FileThisUserMayNotWriteIsRefused) {
  TempDir dir;
  const auto path = dir.WriteFile("_Vessa/player.gdc", MakeCharacterFile(CharacterSpec()));
  namespace fs = std::filesystem;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(path.parent_path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }

  // 0: as expected; 1: readable check failed; 2: wrong load result.
  const auto attempt = [&](const std::string& expected) {
    return testing::RunUnprivileged([&] {
      if (::access(path.c_str(), R_OK) != 0) return 1;
      return LoadError(path) == expected ? 0 : 2;
    });
  };
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(attempt("(loaded)"), 0);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(attempt("File access denied"), 0);
  // Without any write permission the file is read-only for every user, root included.
  EXPECT_EQ(LoadError(path), "File access denied");
}

class CharacterTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& bytes) const {
    return dir_.WriteFile("_Vessa/player.gdc", bytes);
  }

  TempDir dir_;
};

// What a load cost: the growth of the process's peak resident memory and the bytes it read.
struct LoadCost {
  long peakGrowthKB;
  long long bytesRead;
};

long PeakResidentKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

LoadCost MeasureLoad(const std::filesystem::path& path, std::string& error) {
  const long peak = PeakResidentKB();
  const long long read = BytesReadSoFar();
  error = LoadError(path);
  return {PeakResidentKB() - peak, BytesReadSoFar() - read};
}

// A damaged stored length fails as soon as it is read: no string grows towards it and no read
// runs through the rest of the file. A length past the end is "Read beyond end of file"; one that
// fits inside a huge file (mostly holes) is longer than any save holds, and is refused as such.
TEST_F(CharacterTest, DamagedLengthInALargeFileFailsAtOnce) {
  constexpr std::uint32_t kPastTheEnd = 0xFFFFFFF0;
  constexpr std::uint32_t kFits = 0x7FFFFFFF;
  constexpr std::uintmax_t kGiB = 1024ull * 1024 * 1024;
  const auto header = [](SaveFileBuilder& b) -> SaveFileBuilder& {
    return b.Dword(0x58434447).Dword(2);
  };
  const auto name = [&](std::uint32_t length) {
    SaveFileBuilder b;
    return header(b).Dword(length).Data();
  };
  const auto classTag = [&](std::uint32_t length) {
    SaveFileBuilder b;
    return header(b).WideString("Vessa").Byte(0).Dword(length).Data();
  };
  const auto countedRun = [](std::uint32_t length) {  // skipped, never kept
    CharacterSpec character;
    character.info.countOverride = length;
    return MakeCharacterFile(character);
  };
  const std::string tooLong = "Invalid string length " + std::to_string(kFits);
  struct Case {
    const char* field;
    std::string bytes;
    std::uintmax_t fileSize;
    std::string error;
  } cases[] = {
      {"name", name(kPastTheEnd), 3 * kGiB / 2, "Read beyond end of file"},
      {"class tag", classTag(kPastTheEnd), 3 * kGiB / 2, "Read beyond end of file"},
      {"counted run", countedRun(kPastTheEnd), 3 * kGiB / 2, "Read beyond end of file"},
      {"name that fits", name(kFits), 5 * kGiB, tooLong},  // two bytes a unit
      {"class tag that fits", classTag(kFits), 3 * kGiB, tooLong},
      {"counted run that fits", countedRun(kFits), 3 * kGiB, tooLong},
  };
  for (const auto& c : cases) {
    const auto path = Write(c.bytes);
    std::filesystem::resize_file(path, c.fileSize);
    std::string error;
    const LoadCost cost = MeasureLoad(path, error);
    EXPECT_EQ(error, c.error) << c.field;
    EXPECT_LT(cost.peakGrowthKB, 50 * 1024) << c.field;
    EXPECT_LT(cost.bytesRead, 16ll * 1024 * 1024) << c.field;
  }
}

// A pipe or device named player.gdc is refused without reading from it (a pipe with no writer
// would keep the read waiting for ever; the alarm ends the test program should that regress).
TEST_F(CharacterTest, PipeOrDeviceIsRefusedUnread) {
  const auto fifo = dir_ / "_Pipe" / "player.gdc";
  std::filesystem::create_directories(fifo.parent_path());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  ::alarm(60);
  EXPECT_EQ(LoadError(fifo), platform::kNotAFileMessage);
  EXPECT_EQ(LoadError("/dev/zero"), platform::kNotAFileMessage);
  ::alarm(0);
}

}  // namespace
}  // namespace tessaly::character
