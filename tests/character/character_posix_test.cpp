// Save-file cases that rest on POSIX users and permission bits: a file that only its owner may
// write is refused to everyone else. Windows has the read-only attribute instead, which
// character_test.cpp covers on both systems.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "character/character.h"
#include "library/core/errors.h"
#include "tests/support/save_writer.h"
#include "tests/support/temp_dir.h"

namespace tessaly::character {
namespace {

using testing::CharacterSpec;
using testing::MakeCharacterFile;
using testing::TempDir;

// The load's error message, or "(loaded)".
std::string LoadError(const std::filesystem::path& path) {
  try {
    TCharacter character(path);
  } catch (const Error& e) {
    return e.what();
  }
  return "(loaded)";
}

// Runs `body` as the unprivileged user nobody (uid/gid 65534) in a child process when the test
// runs as root, so permission checks apply; returns the child's exit code.
int RunAsNobody(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    if (::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0) {
      code = body();
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The reader opens with write access although it never writes, so a read-only save is refused.
// As root every file is writable; the load therefore runs as nobody, on a file nobody owns and
// may read, first writable (loads) and then read-only (refused).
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
    return RunAsNobody([&] {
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

}  // namespace
}  // namespace tessaly::character
