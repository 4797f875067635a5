// INI file cases that rest on POSIX permission bits, owners and symbolic links; Windows has the
// read-only attribute instead, which ini_file_test.cpp covers on both systems.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "base/errors.h"
#include "library/files/ini_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"
#include "tests/support/viewer_ini.h"

namespace tessaly {
namespace {

using testing::kViewerIni;

using testing::ReadFileBytes;
using testing::TempDir;

TEST(TIniFile, PermissionsAndLinksSurviveAWrite) {
  TempDir dir;
  const auto real = dir.WriteFile("real.ini", "[A]\nx=1\n");
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink("real.ini", dir / "link.ini");
  TIniFile((dir / "link.ini").string()).WriteString("A", "x", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(ReadFileBytes(real), "[A]\nx=2\n");
  struct stat st {};
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(TIniFile, FileThisUserMayNotWrite) {
  TempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const auto path = dir.WriteFile("Tessaly.ini", kViewerIni);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);  // the owner's, writable for nobody else
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make the file belong to someone else";
  const int result = testing::RunUnprivileged([&] {
    TIniFile ini(path.string());
    try {
      ini.WriteString("FORM", "Testing Access", "OK");
      return 1;
    } catch (const Error& e) {
      return std::string(e.what()) == "Unable to write to " + path.string() ? 0 : 2;
    }
  });
  EXPECT_EQ(result, 0);
  // Readable again, so that a normal user (not only root) can check the content.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(ReadFileBytes(path), kViewerIni);
}

TEST(TIniFile, WritableFileInAFolderThatRefusesNewFiles) {
  TempDir dir;
  const auto folder = dir.MakeDir("locked");
  const auto path = dir.WriteFile("locked/Tessaly.ini", kViewerIni);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  // Unprivileged, the folder takes no temporary file; the file itself is rewritten in place.
  const int result = testing::RunUnprivileged([&] {
    try {
      TIniFile ini(path.string());
      ini.WriteString("FORM", "Testing Access", "OK");
      ini.DeleteKey("FORM", "Left");
      return 0;
    } catch (...) {
      return 1;
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFileBytes(path),
            "; Tessaly settings\r\n[PATHS]\r\nGD Save Path=D:\\Games\\Save\r\n"
            "Notes Path = C:\\Notes \r\n\r\n; window placement\r\n[FORM]\r\n"
            "Top=20\r\nTesting Access=OK\r\n\r\n[Other]\r\nKey=Value\r\n");
}

// A full disk, as a normal user can have one: a file size limit in a child fails the write of
// the temporary copy. The file stays as it was and the copy does not stay behind.
TEST(TIniFile, RewriteCutShortLeavesNoTemporaryFile) {
  TempDir dir;
  const auto path = dir.WriteFile("Tessaly.ini", kViewerIni);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      TIniFile(path.string()).WriteString("FORM", "Testing Access", "OK");
      _exit(1);
    } catch (const Error&) {
      _exit(0);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not refused";
  EXPECT_EQ(ReadFileBytes(path), kViewerIni);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TIniFile, UnreadableFileIsNeverOverwritten) {
  TempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const auto path = dir.WriteFile("Tessaly.ini", kViewerIni);
  // Writable but not readable: writing would lose what cannot be read.
  ASSERT_EQ(chmod(path.c_str(), 0222), 0);
  const int result = testing::RunUnprivileged([&] {
    TIniFile ini(path.string());
    try {
      ini.WriteString("FORM", "Testing Access", "OK");
      return 1;
    } catch (const Error&) {
      return 0;
    }
  });
  EXPECT_EQ(result, 0);
  // Readable again, so that a normal user (not only root) can check the content.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(ReadFileBytes(path), kViewerIni);
}

}  // namespace
}  // namespace tessaly
