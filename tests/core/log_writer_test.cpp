/*
 * Checks a log writer through the bytes it leaves in a temporary folder and the entries it sends
 * to an event log. The fixture hands the writer a fake clock, event log and pause, so stamps,
 * failures and retries come out the same on each run; a test sets the writer up, calls Write and
 * compares the log and its archive with expected lines. What cannot be tried inside the test
 * process, such as lost privileges, exhausted file descriptors or several processes on one log,
 * runs in forked children that report back by pipe, exit status or the files themselves. The
 * viewer tests replace the desktop with a host that records the calls made to it.
 */
#include "library/core/log_writer.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <regex>
#include <set>
#include <thread>

#include "library/core/key_settings.h"
#include "library/core/text_cipher.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::ReadFileBytes;
using testing::TempDir;

using EventLogEntry = TLogWriter::EventLogEntry;

// 2024-03-05 07:08:09 UTC
const std::chrono::system_clock::time_point kMoment =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 7h + 8min + 9s;
// kMoment as the writer prints it in UTC. It matches only because SetUp sets the time zone, so a
// test that changes TZ has to spell out its own stamps.
const std::string kStamp = "2024/03/05 07:08:09";

// Returns the lines without their line ends: "a\r\nb\r\n" gives "a" and "b". A plain message that
// itself holds "\r\n" comes back as two lines, while an enciphered one stays a single line.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  // After the loop, start is just past the last line end, so it equals the size only when nothing
  // trails. Empty input passes as 0 == 0 and gives no lines; a trailing rest fails the test and is
  // not returned.
  EXPECT_EQ(start, bytes.size()) << "text after the last line end";
  return lines;
}

// A writer in a temp folder whose clock, event log and pauses the test controls.
class LogWriterTest : public ::testing::Test {
 protected:
  // The zone has to be fixed for kStamp to hold, and both key variables are removed so that keys
  // set in the developer's shell cannot replace the built-in ones the tests compare with.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    unsetenv(keys::kLogKeyVariable);
    unsetenv(keys::kCipherKeyVariable);
  }

  // The callbacks capture the fixture, so a writer made from this environment must not outlive the
  // test. In a forked child they change only the child's copy of events and sleeps, which the
  // parent never sees.
  TLogWriter::Environment Env(const fs::path& exePath) {
    TLogWriter::Environment env;
    env.exePath = exePath;
    // Reads the member at each call, so a test may move the clock after the writer has been made.
    env.now = [this] { return now; };
    env.eventLog = [this](const EventLogEntry& e) {
      events.push_back(e);
      return true;
    };
    // No time passes here; the pause is only counted. The count goes up before onSleep runs, so
    // the hook sees 1 at the first pause and can change the files between two attempts.
    env.sleep = [this](std::chrono::milliseconds pause) {
      EXPECT_EQ(pause, 10ms);
      ++sleeps;
      if (onSleep) onSleep(sleeps);
    };
    return env;
  }
  TLogWriter::Environment Env() { return Env(dir / "TessalyDebug"); }

  // Configured as the debugger configures its writer.
  std::unique_ptr<TLogWriter> MakeWriter() {
    auto writer = std::make_unique<TLogWriter>(Env());
    // Has to come before SetLogName, which looks at this setting when it normalises the name.
    writer->SetLogToExePath(true);
    // High enough that the small logs of these tests are not archived by size; tests about
    // archiving lower it themselves.
    writer->SetMaxLogSizeKB(10000);
    writer->SetLogName("TessalyDebug");
    return writer;
  }

  fs::path LogPath() const { return dir / "TessalyDebug.log"; }
  fs::path ArchivePath() const { return dir / "TessalyDebug.olg"; }
  // The line as it stands in the file: 19 bytes of stamp, 3 of separator, the message and 2 of
  // line end, so 24 bytes more than the message. The size tests count on this.
  std::string Line(const std::string& message) const { return kStamp + " - " + message + "\r\n"; }

  TempDir dir;
  std::chrono::system_clock::time_point now = kMoment;
  std::vector<EventLogEntry> events;
  int sleeps = 0;
  // Called with the number of pauses so far; left empty, it is skipped.
  std::function<void(int)> onSleep;
};

TEST_F(LogWriterTest, StartsWithTheDocumentedSettings) {
  TLogWriter writer(Env());
  EXPECT_EQ(writer.EncryptionKey(), "Hq5Vw2Kp8Xn3Jr7Tb4Yc9Gm6Fs1Ld0Ze8Ux5Ao2Wi7Ek4Pv3Rj6Nt9Q");
  EXPECT_TRUE(writer.LogToExePath());
  EXPECT_EQ(writer.Version(), "1.4.0");
  EXPECT_EQ(writer.LogName(), "program");
  EXPECT_EQ(writer.MaxLogSizeKB(), 1000);
  EXPECT_FALSE(writer.Encrypted());
  EXPECT_FALSE(writer.BeforeLogArchive());
  EXPECT_EQ(writer.LogFilePath(lfCurrent), (dir / "program.log").string());
  EXPECT_EQ(writer.LogFilePath(lfArchive), (dir / "program.olg").string());
  EXPECT_FALSE(fs::exists(dir / "program.log"));  // nothing is touched before the first line
}

TEST_F(LogWriterTest, DefaultEnvironmentIsTheRunningProgram) {
  TLogWriter writer;
  // On Linux this link points to the running binary, which gives an expected folder that does not
  // come from the writer's own code.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(writer.ExeFolder(), self.parent_path().string() + "/");
  // Ties the test to the name of its binary: renaming the test target means changing this string
  // too.
  EXPECT_EQ(writer.EventSource(), "log_writer_test");
}

// The base name ends at the first dot of the file name and the event source at the last one, so
// "my.tool.bin" gives "my" and "my.tool". The folder keeps its closing slash, also when it is the
// root.
TEST_F(LogWriterTest, NamesDerivedFromTheExecutable) {
  struct Case {
    fs::path exe;
    std::string folder, baseName, source;
  } cases[] = {
      {"/opt/tools/App.exe", "/opt/tools/", "App", "App"},
      {"/opt/tools/my.tool.bin", "/opt/tools/", "my", "my.tool"},
      {"/opt/TessalyDebug", "/opt/", "TessalyDebug", "TessalyDebug"},  // no extension on Linux
      {"/TessalyDebug", "/", "TessalyDebug", "TessalyDebug"},
  };
  for (const auto& c : cases) {
    TLogWriter writer(Env(c.exe));
    EXPECT_EQ(writer.ExeFolder(), c.folder) << c.exe;
    EXPECT_EQ(writer.ExeBaseName(), c.baseName) << c.exe;
    EXPECT_EQ(writer.EventSource(), c.source) << c.exe;
  }
}

// The file name is cut at its first dot, and the folder part is dropped only when the log goes
// beside the executable: "/var/log/App.Debug.log" becomes "App" or "/var/log/App". Nothing is left
// of ".hidden", whose first dot is its first character, or of "logs/", where no name follows the
// slash.
TEST_F(LogWriterTest, LogNameIsNormalisedWhenSet) {
  struct Case {
    bool toExePath;
    std::string value, expected;
  } cases[] = {
      {true, "/var/log/App.Debug.log", "App"},
      {false, "/var/log/App.Debug.log", "/var/log/App"},
      {true, "trace.old.txt", "trace"},
      {true, "TessalyDebug", "TessalyDebug"},
      {false, "logs/run", "logs/run"},
      {true, "logs/", ""},
      {true, ".hidden", ""},
      {true, "C:\\Logs\\App.log", "C:\\Logs\\App"},  // "\" and ":" are name characters here
  };
  for (const auto& c : cases) {
    TLogWriter writer(Env());
    writer.SetLogToExePath(c.toExePath);
    writer.SetLogName(c.value);
    EXPECT_EQ(writer.LogName(), c.expected) << c.value << " toExePath=" << c.toExePath;
  }
  // The folder setting is looked at only when the name is set.
  TLogWriter writer(Env());
  writer.SetLogToExePath(false);
  writer.SetLogName("/var/log/App.log");
  writer.SetLogToExePath(true);
  EXPECT_EQ(writer.LogName(), "/var/log/App");
}

TEST_F(LogWriterTest, DottedNameGivesItsFilesBesideTheExecutable) {
  TLogWriter writer(Env());
  writer.SetLogName("trace.old.txt");
  writer.Write("hello");
  EXPECT_EQ(ReadFileBytes(dir / "trace.log"), Line("hello"));
  // With a limit of 0 any log that is not empty counts as full, so the next line archives the one
  // before it. Other tests use the same setting to force an archive step.
  writer.SetMaxLogSizeKB(0);
  writer.Write("again");
  EXPECT_EQ(ReadFileBytes(dir / "trace.olg"), Line("hello"));
  EXPECT_EQ(ReadFileBytes(dir / "trace.log"), Line("again"));
}

TEST_F(LogWriterTest, FirstWriteInAFreshFolderCreatesTheLog) {
  auto writer = MakeWriter();
  std::vector<std::pair<std::string, std::string>> archived;
  // The handler also runs when there is no log yet, before the first one is created, so a handler
  // must not expect the file to exist.
  writer->SetBeforeLogArchive([&](const std::string& log, const std::string& archive) {
    archived.emplace_back(log, archive);
  });
  writer->Write("first");
  EXPECT_THAT(archived, ElementsAre(std::pair(LogPath().string(), ArchivePath().string())));
  // A line break inside the message is stored as it is, and the second part gets no stamp of its
  // own.
  writer->Write("second\r\nspans two lines");
  EXPECT_EQ(archived.size(), 1u);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("first") + Line("second\r\nspans two lines"));
  EXPECT_FALSE(fs::exists(ArchivePath()));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sleeps, 1);  // the pause after creating the log
}

TEST_F(LogWriterTest, UnicodeIsStoredAsUtf8) {
  auto writer = MakeWriter();
  // One character each of two, three and four UTF-8 bytes; they have to reach the file unchanged.
  writer->Write("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82");
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"));
}

// POSIX zone strings count hours west of Greenwich, so "<+0230>-2:30" lies 2:30 ahead of UTC and
// turns 07:08:09 into 09:38:09, while "<-05>5" lies five hours behind and gives 02:08:09.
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
    // The zone changes within one process, so a writer that went on using the zone of the first
    // case would fail the second.
    setenv("TZ", c.zone, 1);
    now = c.moment;
    auto writer = MakeWriter();
    // Clears the line of the previous case so that the file holds just one. On the first pass
    // there is no file, which fs::remove reports by returning false, not by throwing.
    fs::remove(LogPath());
    writer->Write("x");
    EXPECT_EQ(ReadFileBytes(LogPath()), c.stamp + " - x\r\n") << c.zone;
  }
}

// The limit of 1 KB is 1024 bytes and has to be exceeded: a log of exactly 1024 bytes still takes
// the next line, one of 1025 is archived first and replaces the older archive.
TEST_F(LogWriterTest, ArchivesOnlyPastTheSizeLimit) {
  struct Case {
    std::size_t size;
    bool archived;
  } cases[] = {{1023, false}, {1024, false}, {1025, true}};
  for (const auto& c : cases) {
    // Exactly c.size bytes, for example 1023 letters and the two bytes of line end for 1025. The
    // closing line end matters, because the writer would add one to a log that lacks it.
    const std::string old = std::string(c.size - 2, 'o') + "\r\n";
    dir.WriteFile("TessalyDebug.log", old);
    dir.WriteFile("TessalyDebug.olg", "older generation");
    auto writer = MakeWriter();
    writer->SetMaxLogSizeKB(1);
    int calls = 0;
    writer->SetBeforeLogArchive([&](const std::string&, const std::string&) { ++calls; });
    writer->Write("next");
    EXPECT_EQ(calls, c.archived ? 1 : 0) << c.size;
    EXPECT_EQ(ReadFileBytes(LogPath()), c.archived ? Line("next") : old + Line("next")) << c.size;
    EXPECT_EQ(ReadFileBytes(ArchivePath()), c.archived ? old : "older generation") << c.size;
  }
}

// The size is checked before a line is added, not after. The first line fills the log to 1024
// bytes, which is not over the limit, so "over" goes in and makes 1052; only "fresh" finds the log
// too large.
TEST_F(LogWriterTest, LogGrowsPastTheLimitByOneLineAndIsThenArchived) {
  auto writer = MakeWriter();
  writer->SetMaxLogSizeKB(1);
  const std::string message(1000, 'm');  // with stamp and line end: 1024 bytes
  writer->Write(message);
  writer->Write("over");
  EXPECT_EQ(fs::file_size(LogPath()), 1024u + Line("over").size());
  writer->Write("fresh");
  EXPECT_EQ(ReadFileBytes(ArchivePath()), Line(message) + Line("over"));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("fresh"));
}

// An archive without a current log is taken for the leftover of a deleted log and removed. That is
// why the archive step elsewhere must keep a log in place at all times.
TEST_F(LogWriterTest, MissingLogTakesItsArchiveWithIt) {
  auto writer = MakeWriter();
  dir.WriteFile("TessalyDebug.olg", "archived lines\r\n");
  int calls = 0;
  writer->SetBeforeLogArchive([&](const std::string&, const std::string&) { ++calls; });
  writer->Write("alone");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(fs::exists(ArchivePath()));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("alone"));
}

TEST_F(LogWriterTest, HandlerThatTakesTheLogAwayGetsAFreshLog) {
  // A handler may keep its own history of full logs by moving each one aside itself.
  auto writer = MakeWriter();
  writer->SetMaxLogSizeKB(0);
  writer->Write("first");
  dir.WriteFile("TessalyDebug.olg", "older generation");
  const fs::path history = dir.MakeDir("history");
  // The log is full when the handler is called and gone when it returns, so the writer has to look
  // at the file again afterwards. It then goes on as for a missing log: it drops the old archive
  // and starts a new log.
  writer->SetBeforeLogArchive([&](const std::string& log, const std::string&) {
    // The rename works because the history folder lies in the same temporary folder, and so on the
    // same file system.
    if (fs::exists(log)) fs::rename(log, history / "1.log");
  });
  writer->Write("second");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ReadFileBytes(history / "1.log"), Line("first"));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("second"));
  EXPECT_FALSE(fs::exists(ArchivePath()));  // the log was gone, so its archive went too
}

TEST_F(LogWriterTest, RelativeLogNameUsesTheCurrentFolder) {
  // The current folder belongs to the whole process, so it has to be put back for the tests that
  // follow. The member saved is initialised before the constructor's body runs and therefore holds
  // the old folder.
  struct CurrentDir {
    fs::path saved = fs::current_path();
    explicit CurrentDir(const fs::path& to) { fs::current_path(to); }
    ~CurrentDir() { fs::current_path(saved); }
  } cd(dir.MakeDir("work"));
  TLogWriter writer(Env());
  writer.SetLogToExePath(false);
  writer.SetLogName("rel.log");
  std::vector<std::pair<std::string, std::string>> archived;
  writer.SetBeforeLogArchive([&](const std::string& log, const std::string& archive) {
    archived.emplace_back(log, archive);
  });
  writer.Write("here");
  // The handler gets the paths relative, as the name was set; they are not turned into absolute
  // ones.
  EXPECT_THAT(archived, ElementsAre(std::pair<std::string, std::string>("rel.log", "rel.olg")));
  EXPECT_EQ(ReadFileBytes(dir / "work" / "rel.log"), Line("here"));
}

// The handler runs before the log is created and the line added, so its exception costs the line.
// Write catches it and puts its text at the end of the event log entry.
TEST_F(LogWriterTest, HandlerThatThrowsEndsInTheEventLog) {
  auto writer = MakeWriter();
  writer->SetBeforeLogArchive(
      [](const std::string&, const std::string&) { throw std::runtime_error("handler broke"); });
  writer->Write("lost line");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry, "LogWriter.Write() \r\nVersion 1.4.0\r\nhandler broke");
  EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(LogWriterTest, AppendRetriesUntilTheLogCanBeWritten) {
  auto writer = MakeWriter();
  // A folder at the log's path cannot be opened for writing, yet it does exist, so the writer goes
  // on to append and retries there instead of creating a log.
  fs::create_directory(LogPath());  // in the way for the first three attempts
  onSleep = [&](int count) {
    if (count == 3) {
      // Attempts and pauses alternate, so the swap in the third pause lets the fourth attempt
      // succeed. The new file has a line of its own to show that the writer appends and does not
      // start over.
      fs::remove(LogPath());
      dir.WriteFile("TessalyDebug.log", Line("kept"));
    }
  };
  writer->Write("after retries");
  EXPECT_EQ(sleeps, 3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("kept") + Line("after retries"));
}

// The retries together give a single entry. Its text lacks the "CheckLogSize()" part seen in other
// tests, which marks the failure as one of appending, not of the size check or archive step.
TEST_F(LogWriterTest, LogPathThatIsAFolderEndsInTheEventLog) {
  auto writer = MakeWriter();
  fs::create_directory(LogPath());
  writer->Write("nowhere to go");
  EXPECT_EQ(sleeps, 10);  // 11 attempts, a pause between each two
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry, "LogWriter.Write() \r\nVersion 1.4.0\r\nI/O error 21");  // EISDIR
  EXPECT_EQ(events[0].source, "TessalyDebug");
  EXPECT_EQ(events[0].server, "");
  EXPECT_EQ(events[0].eventType, 4);
  EXPECT_EQ(events[0].eventId, 0);
  EXPECT_EQ(events[0].eventCategory, 0);
  EXPECT_TRUE(fs::is_directory(LogPath()));
}

// When the log cannot be created, the line is given up before the append loop with its pauses is
// reached. The entry's source "App" comes from the executable, not from the log name.
TEST_F(LogWriterTest, LogThatCannotBeCreatedEndsInTheEventLog) {
  TLogWriter writer(Env(dir / "no such folder" / "App.exe"));
  writer.SetLogName("TessalyDebug");
  writer.Write("line");
  EXPECT_EQ(sleeps, 0);  // create attempts follow each other at once
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(
      events[0].entry,
      "LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() The specified file was not found");
  EXPECT_EQ(events[0].source, "App");
}

TEST_F(LogWriterTest, ArchiveThatCannotBeReplacedKeepsTheLogAndIsReportedOnce) {
  auto writer = MakeWriter();
  writer->Write("one");
  writer->Write("two");
  // A folder that is not empty stands where the archive belongs: a file cannot be renamed over it,
  // and a plain remove cannot clear it away.
  dir.MakeDir("TessalyDebug.olg/in the way");
  writer->SetMaxLogSizeKB(0);
  int calls = 0;
  writer->SetBeforeLogArchive([&](const std::string&, const std::string&) { ++calls; });
  // This line meets the full log, runs the handler, fails to archive and reports it, and is still
  // appended. The next two skip the archive step, although the log stays over its limit.
  writer->Write("three");
  writer->Write("four");
  writer->Write("five");
  EXPECT_EQ(ReadFileBytes(LogPath()),
            Line("one") + Line("two") + Line("three") + Line("four") + Line("five"));
  // Not tried again on every line: the handler ran once and the failure was reported once.
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry,
            "LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() I/O error 21");  // EISDIR
  EXPECT_TRUE(fs::exists(ArchivePath() / "in the way"));

  // Once the log is within the limit again (someone archived it), the next full log is archived.
  fs::remove_all(ArchivePath());
  // At a limit of 0 only an empty log is within bounds. "six" finds 0 bytes, which ends the state
  // of failure; "seven" then finds the 27 bytes of that line and archives them.
  fs::resize_file(LogPath(), 0);
  writer->Write("six");
  writer->Write("seven");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ReadFileBytes(ArchivePath()), Line("six"));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("seven"));
  EXPECT_EQ(events.size(), 1u);
}

// A writer stopped in the middle of a line leaves it without its line end; the next line still
// starts a line of its own, so an enciphered line stays readable.
TEST_F(LogWriterTest, LineCutOffByAKilledWriterIsEndedBeforeTheNextLine) {
  for (const bool encrypted : {false, true}) {
    // The last line has no line end, as a stopped writer would leave it. The file is written
    // afresh for both passes, and each gets a new writer that knows nothing of the earlier one.
    dir.WriteFile("TessalyDebug.log", Line("whole") + "2024/03/05 07:08:08 - cut o");
    auto writer = MakeWriter();
    writer->SetEncrypted(encrypted);
    writer->Write("next");
    const auto lines = SplitCrLf(ReadFileBytes(LogPath()));
    ASSERT_EQ(lines.size(), 3u) << encrypted;
    EXPECT_EQ(lines[1], "2024/03/05 07:08:08 - cut o");
    // One check serves both passes, since DecryptText returns plain text unchanged.
    EXPECT_EQ(writer->DecryptText(lines[2]), kStamp + " - next") << encrypted;
    EXPECT_TRUE(events.empty());
  }
}

// The archive step is cut short right after the log was put aside (here: no file can be opened
// any more, as if the process had been killed). A current log is still in place, so the next
// line does not take the archive for a leftover of a deleted log: no generation is lost.
TEST_F(LogWriterTest, ArchiveStepCutShortLosesNoGeneration) {
  // 2030 bytes, well over the 1 KB limit set in the child, so the next line has to start with an
  // archive step.
  const std::string full = Line("full") + std::string(2000, 'f') + "\r\n";
  dir.WriteFile("TessalyDebug.log", full);
  dir.WriteFile("TessalyDebug.olg", Line("older generation"));
  // The step needs a process of its own, because closing descriptors and lowering the limit would
  // break the test process as well.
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
    // A soft limit of 3 leaves only descriptors 0 to 2, so a further open fails. The hard limit
    // stays as it was, which lets the process raise the soft one again without privileges.
    const rlimit none{3, limit.rlim_max};
    // Lowering the limit does not close what is already open, so older descriptors are closed here
    // first.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    setrlimit(RLIMIT_NOFILE, &none);
    // The log is moved to the archive, but this line cannot be stored and is lost; the final check
    // finds only "after" in the log.
    writer.Write("during");
    setrlimit(RLIMIT_NOFILE, &limit);
    writer.Write("after");
    // Leaves without running destructors or the test framework's own end, so the child does not
    // clean up the temporary folder that the parent is about to read.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(ArchivePath()), full);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("after"));
}

TEST_F(LogWriterTest, EventLogThatFailsStaysSilent) {
  auto env = Env();
  env.eventLog = [](const EventLogEntry&) -> bool { throw std::runtime_error("event log down"); };
  TLogWriter throwing(env);
  // The result tells whether the event source could be opened, so an exception while reporting
  // still gives true, whereas a callback that returns false gives false.
  EXPECT_TRUE(throwing.WriteEventLog("entry", "src", "", 4, 0, 0));  // the source was opened
  // A folder under the default log name makes Write fail and turn to the event log. With that
  // failing too, nothing may reach the caller, since logging must not stop the program.
  fs::create_directory(dir / "program.log");
  EXPECT_NO_THROW(throwing.Write("nowhere"));

  env.eventLog = [](const EventLogEntry&) { return false; };
  TLogWriter refusing(env);
  EXPECT_FALSE(refusing.WriteEventLog("entry", "src", "", 4, 0, 0));
  EXPECT_NO_THROW(refusing.Write("nowhere"));
}

TEST_F(LogWriterTest, WriteEventLogPassesEveryField) {
  TLogWriter writer(Env());
  // Type, id and category get three different numbers, so that two swapped arguments would show.
  EXPECT_TRUE(writer.WriteEventLog("text", "Source", "", 2, 7, 3));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry, "text");
  EXPECT_EQ(events[0].source, "Source");
  EXPECT_EQ(events[0].eventType, 2);
  EXPECT_EQ(events[0].eventId, 7);
  EXPECT_EQ(events[0].eventCategory, 3);
}

// Uses the platform's own function instead of the fixture's callback. An entry with a server named
// in it is refused, not reported locally under the wrong computer.
TEST(SystemEventLogTest, ReportsLocallyAndRefusesOtherComputers) {
  platform::EventLogEntry entry{"tessaly log writer test entry", "log_writer_test", "", 4, 0, 0};
  EXPECT_TRUE(platform::ReportEvent(entry));
  entry.server = "elsewhere";
  EXPECT_FALSE(platform::ReportEvent(entry));
}

// Runs the step in a child process without root's privileges (as nobody when started as root;
// as the same user otherwise, where the permission bits already bind) and returns the entries its
// writer sent to the event log.
std::vector<std::string> RunUnprivileged(const std::function<void(TLogWriter::Environment)>& step,
                                         TLogWriter::Environment env) {
  // The child's memory is a copy, so entries added to a vector there would be lost to the parent;
  // they travel through this pipe.
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0) {
      const gid_t nobody = 65534;
      // The order matters: groups and group id have to go while the process is still root, because
      // it may not change them after giving up the user id. Real, effective and saved ids are all
      // set, so the step cannot get root back.
      if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
          setresuid(nobody, nobody, nobody) != 0)
        _exit(3);
    }
    env.eventLog = [fd = fds[1]](const EventLogEntry& e) {
      // Entries contain line breaks themselves, so a null byte marks the end of each one.
      const std::string record = e.entry + '\0';
      return write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    };
    step(env);
    _exit(0);
  }
  // The parent has to close its own writing end, otherwise read would wait for ever: it reports
  // the end only when no writer is left.
  close(fds[1]);
  std::string received;
  char buffer[256];
  // The pipe is emptied before waitpid is called, so a child with much to report cannot block on a
  // full pipe while the parent waits for it to exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  std::vector<std::string> entries;
  // Cuts at the null bytes and leaves out whatever follows the last one, that is, a record that
  // did not arrive whole.
  for (std::size_t start = 0, end; (end = received.find('\0', start)) != std::string::npos;
       start = end + 1)
    entries.push_back(received.substr(start, end - start));
  return entries;
}

// Tests where the permission bits refuse the writer. Root is not held back by them on Linux, hence
// the use of RunUnprivileged for the steps that depend on the kernel's refusal.
class UnwritableLogTest : public LogWriterTest {
 protected:
  void SetUp() override {
    LogWriterTest::SetUp();
    // The unprivileged child must be able to reach the folder.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
  }
  // The same settings as MakeWriter, but static, so that a lambda without captures can run it in
  // the child with just the environment it is given.
  static void WriteAsDebugger(TLogWriter::Environment env, const std::string& message,
                              std::int32_t maxKB = 10000) {
    TLogWriter writer(std::move(env));
    writer.SetLogToExePath(true);
    writer.SetMaxLogSizeKB(maxKB);
    writer.SetLogName("TessalyDebug");
    writer.Write(message);
  }
  // The folder can be listed and entered, but no file in it can be created, renamed or removed;
  // writing to a file already there depends on that file's own bits.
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
  // If the tests run as root, the kernel would let this process open the file all the same, so the
  // refusal then has to come from the writer looking at the permission bits itself.
  WriteAsDebugger(Env(), "four");  // as this process's own user
  ASSERT_EQ(events.size(), 1u) << "as uid " << geteuid();
  EXPECT_EQ(events[0].entry, refused);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("one") + Line("two"));
}

TEST_F(UnwritableLogTest, FullLogInAReadOnlyFolderIsNotThrownAway) {
  // The log cannot be moved aside; it is neither deleted nor emptied, and the line still goes in.
  const fs::path folder = dir.MakeDir("readonly");
  const std::string earlier = Line("earlier") + std::string(2000, 'e') + "\r\n";
  dir.WriteFile("readonly/TessalyDebug.log", earlier);
  // The file stays open to all users and only the folder is closed, so the rename fails while
  // appending works. The log has to be in place before the folder is made read-only.
  fs::permissions(folder / "TessalyDebug.log", fs::perms::all);
  fs::permissions(folder, kReadOnlyDir);
  const auto entries = RunUnprivileged(
      [](TLogWriter::Environment env) { WriteAsDebugger(std::move(env), "later", 1); },
      Env(folder / "TessalyDebug"));
  // The entry reports the failed archive step only; it does not mean that the line was lost.
  EXPECT_THAT(
      entries,
      ElementsAre("LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() File access denied"));
  EXPECT_EQ(ReadFileBytes(folder / "TessalyDebug.log"), earlier + Line("later"));
}

TEST_F(LogWriterTest, EncryptedLinesDecipherToTheTimeStampedLine) {
  auto writer = MakeWriter();
  writer->SetEncryptionKey("line key");
  writer->SetEncrypted(true);
  writer->Write("secret");
  // The line break is enciphered with the rest, so this message takes one line in the file and the
  // split below gives three lines, not four.
  writer->Write("two\r\nlines");
  writer->SetEncrypted(false);
  writer->Write("plain again");
  const auto lines = SplitCrLf(ReadFileBytes(LogPath()));
  ASSERT_EQ(lines.size(), 3u);
  // A cipher made apart from the writer shows that the key alone is enough to read the log.
  TTextCipher reader("line key");
  EXPECT_TRUE(TTextCipher::IsCipher(lines[0]));
  // Given cipher text, Encode returns the plain text; the same call works in both directions.
  EXPECT_EQ(reader.Encode(lines[0]), kStamp + " - secret");
  EXPECT_EQ(reader.Encode(lines[1]), kStamp + " - two\r\nlines");
  EXPECT_EQ(lines[2], kStamp + " - plain again");
}

TEST_F(LogWriterTest, EncryptAndDecryptLeaveTheOtherKindAlone) {
  TLogWriter writer(Env());
  const std::string cipher = writer.EncryptText("text");
  EXPECT_TRUE(TTextCipher::IsCipher(cipher));
  // Text that is already enciphered is not enciphered a second time, so one DecryptText is enough
  // to get it back.
  EXPECT_EQ(writer.EncryptText(cipher), cipher);
  EXPECT_EQ(writer.DecryptText(cipher), "text");
  EXPECT_EQ(writer.DecryptText("plain"), "plain");
  EXPECT_EQ(TTextCipher("Hq5Vw2Kp8Xn3Jr7Tb4Yc9Gm6Fs1Ld0Ze8Ux5Ao2Wi7Ek4Pv3Rj6Nt9Q").Encode(cipher),
            "text");
}

TEST_F(LogWriterTest, EmptyKeyReadsBackEmptyWhileTheCipherUsesItsDefault) {
  TLogWriter writer(Env());
  writer.SetEncryptionKey("");
  EXPECT_EQ(writer.EncryptionKey(), "");
  EXPECT_EQ(TTextCipher(keys::kBuiltInCipherKey).Encode(writer.EncryptText("text")), "text");
}

TEST_F(LogWriterTest, KeysComeFromTheEnvironmentWhenTheWriterIsMade) {
  setenv(keys::kLogKeyVariable, "site log key", 1);
  setenv(keys::kCipherKeyVariable, "site cipher key", 1);
  auto writer = MakeWriter();
  // Removed before the first check, so a writer that looked up its keys only when needed would
  // miss them and fail.
  unsetenv(keys::kLogKeyVariable);
  unsetenv(keys::kCipherKeyVariable);
  EXPECT_EQ(writer->EncryptionKey(), "site log key");
  writer->SetEncrypted(true);
  writer->Write("keyed");
  const auto lines = SplitCrLf(ReadFileBytes(LogPath()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TTextCipher("site log key").Encode(lines[0]), kStamp + " - keyed");
  writer->SetEncryptionKey("");  // the cipher's fallback is the one read when it was made
  EXPECT_EQ(TTextCipher("site cipher key").Encode(writer->EncryptText("x")), "x");
}

// Lines from many threads through one writer or through several writers of the same file: each
// arrives whole and once, also while the log is archived again and again.
class ConcurrentWriteTest : public LogWriterTest,
                            public ::testing::WithParamInterface<int /* writers */> {};

TEST_P(ConcurrentWriteTest, EveryLineArrivesWholeAndOnce) {
  constexpr int kThreads = 8;
  constexpr int kLinesPerThread = 250;
  // The archive keeps one generation only, so the handlers collect each full log before it
  // replaces the last. Together with the final log this holds all lines written.
  std::string archivedText;
  std::vector<std::unique_ptr<TLogWriter>> writers;
  for (int i = 0; i < GetParam(); ++i) {
    auto writer = MakeWriter();
    // A line takes up to 46 bytes, so 23 such lines pass 1024 bytes and the 2000 lines force
    // dozens of archive steps while the threads compete.
    writer->SetMaxLogSizeKB(1);
    writer->SetBeforeLogArchive([&](const std::string& log, const std::string&) {
      // Runs under the lock, so the log is complete and nobody appends meanwhile.
      if (fs::exists(log)) archivedText += ReadFileBytes(log);
    });
    writers.push_back(std::move(writer));
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads are starting.
    threads.emplace_back([&, t] {
      // With three writers, threads 0, 3 and 6 share the first one, so both sharing a writer and
      // sharing only the file are tried.
      TLogWriter& writer = *writers[t % writers.size()];
      for (int n = 0; n < kLinesPerThread; ++n)
        writer.Write("thread " + std::to_string(t) + " line " + std::to_string(n) + " ....");
    });
  }
  // Once the threads have been joined, archivedText can be read without the lock.
  for (auto& thread : threads) thread.join();

  // The dots at the end belong to the message, so a line that lost its tail does not match.
  const std::regex shape(kStamp + " - thread (\\d+) line (\\d+) \\.\\.\\.\\.");
  std::set<std::pair<int, int>> seen;
  for (const auto& line : SplitCrLf(archivedText + ReadFileBytes(LogPath()))) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    EXPECT_TRUE(seen.emplace(std::stoi(m[1]), std::stoi(m[2])).second) << "twice: " << line;
  }
  // Duplicates are caught above, so a smaller count here means lost lines.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
  EXPECT_TRUE(events.empty());
}

// One writer tests calls into the same object; three test that separate writers of one file keep
// out of each other's way too.
INSTANTIATE_TEST_SUITE_P(Writers, ConcurrentWriteTest, ::testing::Values(1, 3));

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
      // Real pauses, since the retries have to give the other processes time to let go of the log.
      // The fixture's version would use up the attempts at once.
      env.sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
      int failures = 0;
      // A failed expectation in a child would not reach the parent, so failures are counted and
      // passed on through the exit status.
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
        // Only a log over 1024 bytes may be archived, so a smaller archive means that a fresh log
        // was moved. An error from file_size just means that there is no archive yet.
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
  // Only the last two generations are still on disk, so the shape of the lines can be checked but
  // not their number.
  const std::regex shape(kStamp + " - process \\d line \\d+");
  for (const auto& line : SplitCrLf(ReadFileBytes(ArchivePath()) + ReadFileBytes(LogPath())))
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
}

// Records what ViewLog asks of the desktop.
struct RecordingHost : LogViewerHost {
  // Refers back to its host, which therefore has to live longer. The writer keeps the window for
  // reuse, so tests that show one declare the host ahead of the writer.
  struct Window : LogViewerWindow {
    explicit Window(RecordingHost& host) : host(host) {}
    void ShowModal(const std::string& caption, const std::vector<std::string>& lines) override {
      host.calls.push_back("show " + caption);
      host.shownLines = lines;
      // Other threads must wait for the lock while the window is up.
      host.lockFreeWhileShown = std::async(std::launch::async, [] {
                                  const bool free = LogLock().try_lock();
                                  if (free) LogLock().unlock();
                                  return free;
                                }).get();
    }
    RecordingHost& host;
  };
  void ShowInformation(const std::string& message) override { calls.push_back("info " + message); }
  bool OpenWithDesktop(const std::string& path) override {
    calls.push_back("open " + path);
    return desktopOpens;
  }
  void SetBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
  std::unique_ptr<LogViewerWindow> CreateViewer() override {
    calls.push_back("create");
    return std::make_unique<Window>(*this);
  }

  // Set to false, it plays a desktop that cannot open the file, which makes ViewLog fall back on
  // its own window.
  bool desktopOpens = true;
  std::vector<std::string> calls;
  std::vector<std::string> shownLines;
  // Starts as true, so a test that expects false also fails when no window was shown at all.
  bool lockFreeWhileShown = true;
};

TEST_F(LogWriterTest, ViewLogOfAMissingFileSaysSo) {
  RecordingHost host;
  auto env = Env();
  env.viewerHost = &host;
  TLogWriter writer(env);
  writer.SetLogName("TessalyDebug");
  // A missing file ends in the message alone; neither the desktop nor a window is asked for.
  writer.ViewLog(lfArchive);
  EXPECT_THAT(host.calls, ElementsAre("info Log File " + ArchivePath().string() +
                                      " currently does not exist."));
}

TEST_F(LogWriterTest, ViewLogHandsAPlainLogToTheDesktopOrShowsItItself) {
  RecordingHost host;
  auto env = Env();
  env.viewerHost = &host;
  TLogWriter writer(env);
  writer.SetLogName("TessalyDebug");
  writer.Write("plain line");
  writer.ViewLog(lfCurrent);
  EXPECT_THAT(host.calls, ElementsAre("open " + LogPath().string()));

  host.calls.clear();
  host.desktopOpens = false;
  writer.ViewLog(lfCurrent);
  EXPECT_THAT(host.calls, ElementsAre("open " + LogPath().string(), "create",
                                      "show TessalyDebug : Current " + LogPath().string()));
  EXPECT_THAT(host.shownLines, ElementsAre(kStamp + " - plain line"));
  EXPECT_FALSE(host.lockFreeWhileShown);
}

TEST_F(LogWriterTest, ViewLogDeciphersAnEncryptedLogIntoOneReusedWindow) {
  RecordingHost host;
  auto env = Env();
  env.viewerHost = &host;
  TLogWriter writer(env);
  writer.SetLogName("TessalyDebug");
  writer.Write("plain first");
  writer.SetEncrypted(true);
  writer.Write("hidden");
  writer.SetMaxLogSizeKB(0);
  writer.Write("now current");  // the two lines above move to the archive

  // Encryption is on, so the file is not offered to the desktop. The busy state covers reading and
  // deciphering and has to end before the window opens, as ShowModal returns only when the window
  // is closed.
  writer.ViewLog(lfArchive);
  EXPECT_THAT(host.calls, ElementsAre("busy", "create", "idle",
                                      "show TessalyDebug : Archive " + ArchivePath().string() +
                                          " (Decrypted)"));
  // The archive mixes both kinds: the plain line passes through unchanged and the enciphered one
  // comes out readable.
  EXPECT_THAT(host.shownLines, ElementsAre(kStamp + " - plain first", kStamp + " - hidden"));
  EXPECT_FALSE(host.lockFreeWhileShown);

  host.calls.clear();
  writer.ViewLog(lfCurrent);  // the window made before is used again
  EXPECT_THAT(host.calls,
              ElementsAre("busy", "idle",
                          "show TessalyDebug : Current " + LogPath().string() + " (Decrypted)"));
  EXPECT_THAT(host.shownLines, ElementsAre(kStamp + " - now current"));
}

TEST_F(LogWriterTest, ViewLogUsesTheInstalledHostAndDoesNothingWithoutOne) {
  TLogWriter writer(Env());
  EXPECT_NO_THROW(writer.ViewLog(lfCurrent));
  RecordingHost host;
  // Installed after the writer was made, so the writer has to look for the host at the time of the
  // call, not when it is constructed.
  SetLogViewerHost(&host);
  writer.ViewLog(lfCurrent);
  // The host is a local variable, so the global pointer has to be cleared before it goes out of
  // scope.
  SetLogViewerHost(nullptr);
  EXPECT_EQ(host.calls.size(), 1u);
}

}  // namespace
}  // namespace tessaly
