// Log writer cases that need POSIX: time zones given as POSIX TZ rules, logs that only an
// unprivileged user (a forked child that dropped root) fails to write, a writer cut short by
// running out of file descriptors (setrlimit), and several forked processes sharing one log.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <thread>

#include "tests/logging/log_writer_fixture.h"
#include "tests/support/unprivileged.h"

namespace tessaly {
namespace {

using ::testing::ElementsAre;

TEST_F(LogWriterTest, TimeStampIsLocalTime) {
  struct Case {
    const char* zone;
    std::chrono::system_clock::time_point moment;
    std::string stamp;
  } cases[] = {
      {"UTC", kMoment, "2024/03/05 07:08:09"},
      {"<+0230>-2:30", kMoment, "2024/03/05 09:38:09"},
      {"<-05>5", kMoment, "2024/03/05 02:08:09"},
      // Across midnight into a leap day; fractions of a second are dropped.
      {"<+01>-1",
       std::chrono::sys_days{std::chrono::year{2024} / 2 / 28} + 23h + 59min + 59s + 999ms,
       "2024/02/29 00:59:59"},
  };
  for (const auto& c : cases) {
    testing::SetEnvironment("TZ", c.zone);
    now = c.moment;
    auto writer = MakeWriter();
    fs::remove(LogPath());
    writer->Write("x");
    EXPECT_EQ(ReadFileBytes(LogPath()), c.stamp + " - x\r\n") << c.zone;
  }
}

// Runs the step through the shared unprivileged runner (as nobody, without supplementary groups,
// when started as root; as the same user otherwise, where the permission bits already bind) and
// returns the entries its writer sent to the event log.
std::vector<std::string> RunUnprivileged(const std::function<void(TLogWriter::Environment)>& step,
                                         TLogWriter::Environment env) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  const int result = testing::RunUnprivileged([&] {
    close(fds[0]);
    env.eventLog = [fd = fds[1]](const EventLogEntry& e) {
      const std::string record = e.entry + '\0';
      return write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    };
    step(env);
    return 0;
  });
  close(fds[1]);
  std::string received;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  close(fds[0]);
  EXPECT_EQ(result, 0) << "the unprivileged step did not finish";
  std::vector<std::string> entries;
  for (std::size_t start = 0, end; (end = received.find('\0', start)) != std::string::npos;
       start = end + 1)
    entries.push_back(received.substr(start, end - start));
  return entries;
}

class UnwritableLogTest : public LogWriterTest {
 protected:
  void SetUp() override {
    LogWriterTest::SetUp();
    // The unprivileged child must be able to reach the folder.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
  }
  static void WriteAsDebugger(TLogWriter::Environment env, const std::string& message,
                              std::int32_t maxKB = 10000) {
    TLogWriter writer(std::move(env));
    writer.SetLogToExePath(true);
    writer.SetMaxLogSizeKB(maxKB);
    writer.SetLogName("TessalyDebug");
    writer.Write(message);
  }
  static constexpr auto kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec;
  static constexpr auto kReadOnlyFile =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
};

TEST_F(UnwritableLogTest, FolderThatRefusesANewLog) {
  const fs::path folder = dir.MakeDir("readonly");
  fs::permissions(folder, kReadOnlyDir);
  const auto entries =
      RunUnprivileged([](TLogWriter::Environment env) { WriteAsDebugger(std::move(env), "line"); },
                      Env(folder / "TessalyDebug"));
  EXPECT_THAT(
      entries,
      ElementsAre("LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() File access denied"));
  EXPECT_FALSE(fs::exists(folder / "TessalyDebug.log"));
}

// Read-only (no write permission for anyone) binds every user, root included.
TEST_F(UnwritableLogTest, ReadOnlyLogKeepsEverythingWrittenBefore) {
  auto writer = MakeWriter();
  writer->Write("one");
  writer->Write("two");
  fs::permissions(LogPath(), kReadOnlyFile);
  const std::string refused = "LogWriter.Write() \r\nVersion 1.4.0\r\nFile access denied";
  const auto entries = RunUnprivileged(
      [](TLogWriter::Environment env) { WriteAsDebugger(std::move(env), "three"); }, Env());
  EXPECT_THAT(entries, ElementsAre(refused));
  WriteAsDebugger(Env(), "four");  // as this process's own user
  ASSERT_EQ(events.size(), 1u) << "as uid " << geteuid();
  EXPECT_EQ(events[0].entry, refused);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("one") + Line("two"));
}

// Write permission without read permission: the line goes in all the same. Only an unprivileged
// user is bound by the missing read bit, so the step runs unprivileged under root too.
TEST_F(UnwritableLogTest, WriteOnlyLogStillTakesItsLine) {
  auto writer = MakeWriter();
  writer->Write("one");
  fs::permissions(LogPath(), fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write);
  const auto entries = RunUnprivileged(
      [](TLogWriter::Environment env) { WriteAsDebugger(std::move(env), "two"); }, Env());
  EXPECT_THAT(entries, ::testing::IsEmpty());
  fs::permissions(LogPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("one") + Line("two"));
}

TEST_F(UnwritableLogTest, FullLogInAReadOnlyFolderIsNotThrownAway) {
  // The log cannot be moved aside; it is neither deleted nor emptied, and the line still goes in.
  const fs::path folder = dir.MakeDir("readonly");
  const std::string earlier = Line("earlier") + std::string(2000, 'e') + "\r\n";
  dir.WriteFile("readonly/TessalyDebug.log", earlier);
  fs::permissions(folder / "TessalyDebug.log", fs::perms::all);
  fs::permissions(folder, kReadOnlyDir);
  const auto entries = RunUnprivileged(
      [](TLogWriter::Environment env) { WriteAsDebugger(std::move(env), "later", 1); },
      Env(folder / "TessalyDebug"));
  EXPECT_THAT(
      entries,
      ElementsAre("LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() File access denied"));
  EXPECT_EQ(ReadFileBytes(folder / "TessalyDebug.log"), earlier + Line("later"));
}

// The writer never writes through a symbolic link, wherever it writes: a log or an archive that
// is a link (here to another account's file) is refused or replaced as a name, and what it leads
// to stays as it was.
TEST_F(LogWriterTest, SymbolicLinksAreNeverWrittenThrough) {
  struct Case {
    const char* link;    // TessalyDebug.log or .olg
    const char* target;  // in the other account's folder
    std::string log;     // the log before the line
    std::string archiveAfter;
    std::vector<std::string> events;
  };
  const std::string full = Line("full");
  const std::string refused =
      "LogWriter.Write() \r\nVersion 1.4.0\r\nThe specified file is a symbolic link";
  const std::vector<Case> cases = {
      {"TessalyDebug.log", "secret.txt", "", "", {refused}},
      {"TessalyDebug.log", "missing.txt", "", "", {refused}},
      // A full log is archived: the link is replaced by the archive.
      {"TessalyDebug.olg", "secret.txt", full, full, {}},
      // A missing log takes its archive with it: the link goes, not what it leads to.
      {"TessalyDebug.olg", "secret.txt", "", "", {}},
      // The lock file that stands for the log's name is only refused: the line goes in unlocked.
      {"TessalyDebug.log.lock", "secret.txt", "", "", {}},
      {"TessalyDebug.log.lock", "missing.txt", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " -> " + c.target + (c.log.empty() ? "" : ", full log"));
    TempDir viewer;
    TempDir other;
    const std::string secret = "another account's file\n";
    other.WriteFile("secret.txt", secret);
    fs::create_symlink(other / c.target, viewer / c.link);
    if (!c.log.empty()) viewer.WriteFile("TessalyDebug.log", c.log);
    events.clear();
    TLogWriter writer(Env(viewer / "TessalyDebug"));
    writer.SetLogName("TessalyDebug");
    writer.SetMaxLogSizeKB(0);
    writer.Write("line");

    EXPECT_EQ(ReadFileBytes(other / "secret.txt"), secret);
    EXPECT_FALSE(fs::exists(other / "missing.txt"));
    std::vector<std::string> entries;
    for (const auto& e : events) entries.push_back(e.entry);
    EXPECT_EQ(entries, c.events);
    const auto archive = viewer / "TessalyDebug.olg";
    if (std::string(c.link) == "TessalyDebug.log") {
      EXPECT_TRUE(fs::is_symlink(viewer / c.link));
      continue;
    }
    EXPECT_EQ(ReadFileBytes(viewer / "TessalyDebug.log"), Line("line"));
    if (std::string(c.link) == "TessalyDebug.log.lock") {
      EXPECT_TRUE(fs::is_symlink(viewer / c.link));
    } else if (c.archiveAfter.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(archive)));
    } else {
      EXPECT_FALSE(fs::is_symlink(archive));
      EXPECT_EQ(ReadFileBytes(archive), c.archiveAfter);
    }
  }
}

// The archive step is cut short right after the log was put aside (here: no file can be opened
// any more, as if the process had been killed). A current log is still in place, so the next
// line does not take the archive for a leftover of a deleted log: no generation is lost.
TEST_F(LogWriterTest, ArchiveStepCutShortLosesNoGeneration) {
  const std::string full = Line("full") + std::string(2000, 'f') + "\r\n";
  dir.WriteFile("TessalyDebug.log", full);
  dir.WriteFile("TessalyDebug.olg", Line("older generation"));
  const pid_t pid = fork();
  if (pid == 0) {
    // Nothing here may need a file descriptor while none is left: the environment refers to no
    // test state, and a line into another log and one that fails have every check of the
    // writer's code run once (the undefined-behaviour sanitizer needs descriptors for a first
    // check).
    TLogWriter::Environment env;
    env.exePath = dir / "TessalyDebug";
    env.now = [] { return kMoment; };
    env.eventLog = [](const EventLogEntry&) { return true; };
    env.sleep = [](std::chrono::milliseconds) {};
    TLogWriter warmUp(env);
    warmUp.SetLogName("warm-up");
    warmUp.Write("first");
    env.exePath = dir / "no such folder" / "TessalyDebug";
    TLogWriter failing(env);
    failing.Write("first failure");
    env.exePath = dir / "TessalyDebug";
    TLogWriter writer(env);
    writer.SetLogName("TessalyDebug");
    writer.SetMaxLogSizeKB(1);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit none{3, limit.rlim_max};
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    setrlimit(RLIMIT_NOFILE, &none);
    writer.Write("during");
    setrlimit(RLIMIT_NOFILE, &limit);
    writer.Write("after");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(ArchivePath()), full);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("after"));
}

// Several processes writing one log: each archives only a log it found full while holding the
// log, so none replaces an archive another has just made with the fresh, nearly empty log. The
// handler's pause widens the gap between the size check and the archive step.
TEST_F(LogWriterTest, ProcessesSharingALogNeverArchiveAFreshLog) {
  constexpr int kProcesses = 3;
  constexpr int kLines = 120;
  constexpr std::uintmax_t kLimit = 1024;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      auto env = Env();
      env.sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
      int failures = 0;
      env.eventLog = [&](const EventLogEntry& e) {
        std::fprintf(stderr, "process %d: %s\n", p, e.entry.c_str());
        ++failures;
        return true;
      };
      TLogWriter writer(env);
      writer.SetLogName("TessalyDebug");
      writer.SetMaxLogSizeKB(1);
      writer.SetBeforeLogArchive(
          [](const std::string&, const std::string&) { std::this_thread::sleep_for(2ms); });
      for (int n = 0; n < kLines; ++n) {
        writer.Write("process " + std::to_string(p) + " line " + std::to_string(n));
        std::error_code ec;
        const auto archived = fs::file_size(ArchivePath(), ec);
        if (!ec && archived <= kLimit) {
          std::fprintf(stderr, "process %d: archive of %ju bytes after line %d\n", p, archived, n);
          _exit(1);
        }
      }
      _exit(failures == 0 ? 0 : 2);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "1: an archive held a fresh log, 2: a line failed; status " << status;
  }
  EXPECT_GT(fs::file_size(ArchivePath()), kLimit);
  const std::regex shape(kStamp + " - process \\d line \\d+");
  for (const auto& line : SplitCrLf(ReadFileBytes(ArchivePath()) + ReadFileBytes(LogPath())))
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
}

}  // namespace
}  // namespace tessaly
