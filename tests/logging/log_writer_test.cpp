#include "library/logging/log_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "library/files/files.h"
#include "library/logging/key_settings.h"
#include "library/logging/text_cipher.h"
#include "platform/event_log.h"
#include "platform/path_lock.h"
#include "tests/logging/log_writer_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::ReadFileBytes;
using testing::TempDir;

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
  EXPECT_EQ(writer.ExeFolder(), Files::ApplicationPath());
  EXPECT_EQ(writer.EventSource(), "log_writer_test");
}

TEST_F(LogWriterTest, NamesDerivedFromTheExecutable) {
  struct Case {
    fs::path exe;
    testing::PerSystem<std::string> folder;  // ends in the system's delimiter
    std::string baseName, source;
  } cases[] = {
      {"/opt/tools/App.exe", {"/opt/tools/", "/opt/tools\\"}, "App", "App"},
      {"/opt/tools/my.tool.bin", {"/opt/tools/", "/opt/tools\\"}, "my", "my.tool"},
      {"/opt/TessalyDebug", {"/opt/", "/opt\\"}, "TessalyDebug", "TessalyDebug"},
      {"/TessalyDebug", {"/", "/\\"}, "TessalyDebug", "TessalyDebug"},
  };
  for (const auto& c : cases) {
    TLogWriter writer(Env(c.exe));
    EXPECT_EQ(writer.ExeFolder(), c.folder.Here()) << c.exe;
    EXPECT_EQ(writer.ExeBaseName(), c.baseName) << c.exe;
    EXPECT_EQ(writer.EventSource(), c.source) << c.exe;
  }
}

TEST_F(LogWriterTest, LogNameIsNormalisedWhenSet) {
  struct Case {
    bool toExePath;
    std::string value;
    testing::PerSystem<std::string> expected;
  } cases[] = {
      {true, "/var/log/App.Debug.log", {"App", "App"}},
      {false, "/var/log/App.Debug.log", {"/var/log/App", "/var/log/App"}},
      {true, "trace.old.txt", {"trace", "trace"}},
      {true, "TessalyDebug", {"TessalyDebug", "TessalyDebug"}},
      {false, "logs/run", {"logs/run", "logs/run"}},
      {true, "logs/", {"", ""}},
      {true, ".hidden", {"", ""}},
      // "\" and ":" are name characters on POSIX, a delimiter and a drive colon on Windows.
      {true, "C:\\Logs\\App.log", {"C:\\Logs\\App", "App"}},
      {false, "C:\\Logs\\App.Debug.log", {"C:\\Logs\\App", "C:\\Logs\\App"}},
      {true, "D:App.log", {"D:App", "App"}},
  };
  for (const auto& c : cases) {
    TLogWriter writer(Env());
    writer.SetLogToExePath(c.toExePath);
    writer.SetLogName(c.value);
    EXPECT_EQ(writer.LogName(), c.expected.Here()) << c.value << " toExePath=" << c.toExePath;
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
  writer.SetMaxLogSizeKB(0);
  writer.Write("again");
  EXPECT_EQ(ReadFileBytes(dir / "trace.olg"), Line("hello"));
  EXPECT_EQ(ReadFileBytes(dir / "trace.log"), Line("again"));
}

TEST_F(LogWriterTest, FirstWriteInAFreshFolderCreatesTheLog) {
  auto writer = MakeWriter();
  std::vector<std::pair<std::string, std::string>> archived;
  writer->SetBeforeLogArchive([&](const std::string& log, const std::string& archive) {
    archived.emplace_back(log, archive);
  });
  writer->Write("first");
  EXPECT_THAT(archived, ElementsAre(std::pair(LogPath().string(), ArchivePath().string())));
  writer->Write("second\r\nspans two lines");
  EXPECT_EQ(archived.size(), 1u);
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("first") + Line("second\r\nspans two lines"));
  EXPECT_FALSE(fs::exists(ArchivePath()));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sleeps, 1);  // the pause after creating the log
}

TEST_F(LogWriterTest, UnicodeIsStoredAsUtf8) {
  auto writer = MakeWriter();
  writer->Write("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82");
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"));
}

TEST_F(LogWriterTest, ArchivesOnlyPastTheSizeLimit) {
  struct Case {
    std::size_t size;
    bool archived;
  } cases[] = {{1023, false}, {1024, false}, {1025, true}};
  for (const auto& c : cases) {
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

// Only once the writer has started the log again and holds it: another writer that is archiving
// at that moment holds the log, so an archive it has just made is never deleted.
TEST_F(LogWriterTest, MissingLogTakesItsArchiveWithIt) {
  auto writer = MakeWriter();
  dir.WriteFile("TessalyDebug.olg", "archived lines\r\n");
  int calls = 0;
  bool heldByWriter = false;
  writer->SetBeforeLogArchive([&](const std::string& log, const std::string& archive) {
    ++calls;
    EXPECT_TRUE(fs::exists(archive));  // still there while the handler runs
    // Another thread stands for another writer: it finds the log taken.
    heldByWriter = fs::is_regular_file(log) && !std::async(std::launch::async, [&] {
                                                  return platform::PathLock(log, 0ms).Held();
                                                }).get();
  });
  writer->Write("alone");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(heldByWriter);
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
  writer->SetBeforeLogArchive([&](const std::string& log, const std::string&) {
    if (fs::exists(log)) fs::rename(log, history / "1.log");
  });
  writer->Write("second");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ReadFileBytes(history / "1.log"), Line("first"));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("second"));
  EXPECT_FALSE(fs::exists(ArchivePath()));  // the log was gone, so its archive went too
}

TEST_F(LogWriterTest, RelativeLogNameUsesTheCurrentFolder) {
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
  EXPECT_THAT(archived, ElementsAre(std::pair<std::string, std::string>("rel.log", "rel.olg")));
  EXPECT_EQ(ReadFileBytes(dir / "work" / "rel.log"), Line("here"));
}

TEST_F(LogWriterTest, HandlerThatThrowsEndsInTheEventLog) {
  auto writer = MakeWriter();
  writer->SetBeforeLogArchive(
      [](const std::string&, const std::string&) { throw std::runtime_error("handler broke"); });
  writer->Write("lost line");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry, "LogWriter.Write() \r\nVersion 1.4.0\r\nhandler broke");
  // The handler runs with the log locked, so the log was started (empty) before it.
  EXPECT_EQ(ReadFileBytes(LogPath()), "");
}

TEST_F(LogWriterTest, AppendRetriesUntilTheLogCanBeWritten) {
  auto writer = MakeWriter();
  fs::create_directory(LogPath());  // in the way for the first three attempts
  onSleep = [&](int count) {
    if (count == 3) {
      fs::remove(LogPath());
      dir.WriteFile("TessalyDebug.log", Line("kept"));
    }
  };
  writer->Write("after retries");
  EXPECT_EQ(sleeps, 3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("kept") + Line("after retries"));
}

TEST_F(LogWriterTest, LogPathThatIsAFolderEndsInTheEventLog) {
  auto writer = MakeWriter();
  fs::create_directory(LogPath());
  writer->Write("nowhere to go");
  EXPECT_EQ(sleeps, 10);  // 11 attempts, a pause between each two
  ASSERT_EQ(events.size(), 1u);
  // EISDIR on POSIX; Windows refuses a folder as a file.
  const testing::PerSystem<std::string> reason{"I/O error 21: Is a directory",
                                               "File access denied"};
  EXPECT_EQ(events[0].entry, "LogWriter.Write() \r\nVersion 1.4.0\r\n" + reason.Here());
  EXPECT_EQ(events[0].source, "TessalyDebug");
  EXPECT_EQ(events[0].server, "");
  EXPECT_EQ(events[0].eventType, 4);
  EXPECT_EQ(events[0].eventId, 0);
  EXPECT_EQ(events[0].eventCategory, 0);
  EXPECT_TRUE(fs::is_directory(LogPath()));
}

// The caller learns that its line was not stored, why, and whether the event log has it.
TEST_F(LogWriterTest, LastWriteFailureTellsWhetherTheLineWasStored) {
  auto writer = MakeWriter();
  writer->Write("stored");
  EXPECT_FALSE(writer->LastWriteFailure().has_value());

  fs::remove(LogPath());
  fs::create_directory(LogPath());
  writer->Write("lost");
  const testing::PerSystem<std::string> reason{"I/O error 21: Is a directory",
                                               "File access denied"};
  auto failure = writer->LastWriteFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason, reason.Here());
  EXPECT_TRUE(failure->inEventLog);

  auto env = Env();
  env.eventLog = [](const EventLogEntry&) { return false; };
  TLogWriter refused(env);
  refused.SetLogName("TessalyDebug");
  refused.Write("lost twice");
  failure = refused.LastWriteFailure();
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->inEventLog);

  fs::remove(LogPath());
  refused.Write("stored again");
  EXPECT_FALSE(refused.LastWriteFailure().has_value());
}

TEST_F(LogWriterTest, LogThatCannotBeCreatedEndsInTheEventLog) {
  TLogWriter writer(Env(dir / "no such folder" / "App.exe"));
  writer.SetLogName("TessalyDebug");
  writer.Write("line");
  EXPECT_EQ(sleeps, 0);  // create attempts follow each other at once
  ASSERT_EQ(events.size(), 1u);
  // The folder is missing, not the file.
  EXPECT_EQ(events[0].entry, "LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() " +
                                 testing::PathNotFound("The specified file was not found").Here());
  EXPECT_EQ(events[0].source, "App");
}

TEST_F(LogWriterTest, ArchiveThatCannotBeReplacedKeepsTheLogAndIsReportedOnce) {
  auto writer = MakeWriter();
  writer->Write("one");
  writer->Write("two");
  dir.MakeDir("TessalyDebug.olg/in the way");
  writer->SetMaxLogSizeKB(0);
  int calls = 0;
  writer->SetBeforeLogArchive([&](const std::string&, const std::string&) { ++calls; });
  writer->Write("three");
  writer->Write("four");
  writer->Write("five");
  EXPECT_EQ(ReadFileBytes(LogPath()),
            Line("one") + Line("two") + Line("three") + Line("four") + Line("five"));
  // Not tried again on every line: the handler ran once and the failure was reported once.
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(events.size(), 1u);
  // EISDIR on POSIX; Windows refuses to put a file in a folder's place.
  const testing::PerSystem<std::string> reason{"I/O error 21: Is a directory",
                                               "File access denied"};
  EXPECT_EQ(events[0].entry,
            "LogWriter.Write() \r\nVersion 1.4.0\r\nCheckLogSize() " + reason.Here());
  EXPECT_TRUE(fs::exists(ArchivePath() / "in the way"));

  // Once the log is within the limit again (someone archived it), the next full log is archived.
  fs::remove_all(ArchivePath());
  fs::resize_file(LogPath(), 0);
  writer->Write("six");
  writer->Write("seven");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ReadFileBytes(ArchivePath()), Line("six"));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("seven"));
  EXPECT_EQ(events.size(), 1u);
}

// The archive is replaced in one step and the log keeps its name throughout: someone looking
// (a log collector, another writer that would take a missing log for a removed one) finds both
// files at every moment. The log is archived on every line here while another thread looks.
TEST_F(LogWriterTest, ArchivingLeavesNoMomentWithoutTheArchiveOrTheLog) {
  auto writer = MakeWriter();
  writer->SetMaxLogSizeKB(0);
  writer->Write("first");
  writer->Write("second");
  std::atomic<bool> done{false};
  auto missing = std::async(std::launch::async, [&] {
    int archive = 0, log = 0;
    while (!done) {
      std::error_code ec;
      if (!fs::exists(ArchivePath(), ec)) ++archive;
      if (!fs::exists(LogPath(), ec)) ++log;
    }
    return std::pair(archive, log);
  });
  for (int n = 0; n < 1000; ++n) writer->Write("line " + std::to_string(n));
  done = true;
  EXPECT_EQ(missing.get(), std::pair(0, 0)) << "polls that found no archive, no log";
  EXPECT_EQ(ReadFileBytes(ArchivePath()), Line("line 998"));
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("line 999"));
  EXPECT_TRUE(events.empty());
  // Nothing is left beside them but what stands for the lock on the log's name, where the system
  // needs a file for it.
  std::set<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir.Path())) left.insert(entry.path());
  std::set<fs::path> expected{LogPath(), ArchivePath()};
  if (const auto lockFile = platform::PathLock::LockFileOf(LogPath())) expected.insert(*lockFile);
  EXPECT_EQ(left, expected);
}

// A writer stopped in the middle of a line leaves it without its line end; the next line still
// starts a line of its own, so an enciphered line stays readable.
TEST_F(LogWriterTest, LineCutOffByAKilledWriterIsEndedBeforeTheNextLine) {
  for (const bool encrypted : {false, true}) {
    dir.WriteFile("TessalyDebug.log", Line("whole") + "2024/03/05 07:08:08 - cut o");
    auto writer = MakeWriter();
    writer->SetEncrypted(encrypted);
    writer->Write("next");
    const auto lines = SplitCrLf(ReadFileBytes(LogPath()));
    ASSERT_EQ(lines.size(), 3u) << encrypted;
    EXPECT_EQ(lines[1], "2024/03/05 07:08:08 - cut o");
    EXPECT_EQ(writer->DecryptText(lines[2]), kStamp + " - next") << encrypted;
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(LogWriterTest, EventLogThatFailsStaysSilent) {
  auto env = Env();
  env.eventLog = [](const EventLogEntry&) -> bool { throw std::runtime_error("event log down"); };
  TLogWriter throwing(env);
  EXPECT_TRUE(throwing.WriteEventLog("entry", "src", "", 4, 0, 0));  // the source was opened
  fs::create_directory(dir / "program.log");
  EXPECT_NO_THROW(throwing.Write("nowhere"));

  env.eventLog = [](const EventLogEntry&) { return false; };
  TLogWriter refusing(env);
  EXPECT_FALSE(refusing.WriteEventLog("entry", "src", "", 4, 0, 0));
  EXPECT_NO_THROW(refusing.Write("nowhere"));
}

TEST_F(LogWriterTest, WriteEventLogPassesEveryField) {
  TLogWriter writer(Env());
  EXPECT_TRUE(writer.WriteEventLog("text", "Source", "", 2, 7, 3));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry, "text");
  EXPECT_EQ(events[0].source, "Source");
  EXPECT_EQ(events[0].eventType, 2);
  EXPECT_EQ(events[0].eventId, 7);
  EXPECT_EQ(events[0].eventCategory, 3);
}

TEST(SystemEventLogTest, ReportsLocallyAndRefusesOtherComputers) {
  platform::EventLogEntry entry{"tessaly log writer test entry", "log_writer_test", "", 4, 0, 0};
  // syslog keeps nothing where no logger listens; the entry is not said to be filed then.
  const testing::PerSystem<bool> local{fs::exists("/dev/log"), true};
  EXPECT_EQ(platform::ReportEvent(entry), local.Here());
  entry.server = "elsewhere";
  // Wine's event log is a stub that opens a source on any computer, reachable or not.
  const testing::PerSystem<bool> opened{false, false, true};
  EXPECT_EQ(platform::ReportEvent(entry), opened.Here());
}

TEST_F(LogWriterTest, EncryptedLinesDecipherToTheTimeStampedLine) {
  auto writer = MakeWriter();
  writer->SetEncryptionKey("line key");
  writer->SetEncrypted(true);
  writer->Write("secret");
  writer->Write("two\r\nlines");
  writer->SetEncrypted(false);
  writer->Write("plain again");
  const auto lines = SplitCrLf(ReadFileBytes(LogPath()));
  ASSERT_EQ(lines.size(), 3u);
  TTextCipher reader("line key");
  EXPECT_TRUE(TTextCipher::IsCipher(lines[0]));
  EXPECT_EQ(reader.Encode(lines[0]), kStamp + " - secret");
  EXPECT_EQ(reader.Encode(lines[1]), kStamp + " - two\r\nlines");
  EXPECT_EQ(lines[2], kStamp + " - plain again");
}

TEST_F(LogWriterTest, EncryptAndDecryptLeaveTheOtherKindAlone) {
  TLogWriter writer(Env());
  const std::string cipher = writer.EncryptText("text");
  EXPECT_TRUE(TTextCipher::IsCipher(cipher));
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
  testing::SetEnvironment(keys::kLogKeyVariable, "site log key");
  testing::SetEnvironment(keys::kCipherKeyVariable, "site cipher key");
  auto writer = MakeWriter();
  testing::SetEnvironment(keys::kLogKeyVariable, std::nullopt);
  testing::SetEnvironment(keys::kCipherKeyVariable, std::nullopt);
  EXPECT_EQ(writer->EncryptionKey(), "site log key");
  writer->SetEncrypted(true);
  writer->Write("keyed");
  const auto lines = SplitCrLf(ReadFileBytes(LogPath()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TTextCipher("site log key").Encode(lines[0]), kStamp + " - keyed");
  writer->SetEncryptionKey("");  // the cipher's fallback is the one read when it was made
  EXPECT_EQ(TTextCipher("site cipher key").Encode(writer->EncryptText("x")), "x");
}

// ReplaceLog leaves one line where the log was, as a fresh log after a removed one: the handler
// hears of it and the archive goes. The old file is not written to: another name of it keeps
// what it held.
TEST_F(LogWriterTest, ReplaceLogPutsOneLineInPlaceOfTheLog) {
  auto writer = MakeWriter();
  writer->Write("start-up");
  dir.WriteFile("TessalyDebug.olg", Line("archived"));
  const fs::path otherName = dir / "kept.log";
  fs::create_hard_link(LogPath(), otherName);
  std::vector<std::string> handled;
  writer->SetBeforeLogArchive([&](const std::string& log, const std::string& archive) {
    handled.push_back(log + " " + archive);
  });
  writer->ReplaceLog("report\r\nsecond line");
  EXPECT_EQ(ReadFileBytes(LogPath()), Line("report\r\nsecond line"));
  EXPECT_FALSE(fs::exists(ArchivePath()));
  EXPECT_THAT(handled, ElementsAre(LogPath().string() + " " + ArchivePath().string()));
  EXPECT_EQ(ReadFileBytes(otherName), Line("start-up"));
  EXPECT_EQ(writer->LastWriteFailure(), std::nullopt);
  EXPECT_TRUE(events.empty());
}

// A log that cannot be replaced stays as it was, with its archive; the failure is the last
// write's and goes to the event log.
TEST_F(LogWriterTest, ReplaceLogThatFailsLeavesTheLogAndItsArchive) {
  auto writer = MakeWriter();
  fs::create_directory(LogPath());
  dir.WriteFile("TessalyDebug.olg", Line("archived"));
  writer->ReplaceLog("report");
  const testing::PerSystem<std::string> reason{"I/O error 21: Is a directory",
                                               "File access denied"};
  ASSERT_TRUE(writer->LastWriteFailure().has_value());
  EXPECT_EQ(writer->LastWriteFailure()->reason, reason.Here());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entry, "LogWriter.Write() \r\nVersion 1.4.0\r\n" + reason.Here());
  EXPECT_TRUE(fs::is_directory(LogPath()));
  EXPECT_EQ(ReadFileBytes(ArchivePath()), Line("archived"));
  EXPECT_EQ(sleeps, TLogWriter::kAttempts - 1);
}

// Lines from many threads through one writer or through several writers of the same file: each
// arrives whole and once, also while the log is archived again and again.
class ConcurrentWriteTest : public LogWriterTest,
                            public ::testing::WithParamInterface<int /* writers */> {};

TEST_P(ConcurrentWriteTest, EveryLineArrivesWholeAndOnce) {
  constexpr int kThreads = 8;
  constexpr int kLinesPerThread = 250;
  std::string archivedText;
  std::vector<std::unique_ptr<TLogWriter>> writers;
  for (int i = 0; i < GetParam(); ++i) {
    auto writer = MakeWriter();
    writer->SetMaxLogSizeKB(1);
    writer->SetBeforeLogArchive([&](const std::string& log, const std::string&) {
      // Runs under the lock, so the log is complete and nobody appends meanwhile.
      if (fs::exists(log)) archivedText += ReadFileBytes(log);
    });
    writers.push_back(std::move(writer));
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      TLogWriter& writer = *writers[t % writers.size()];
      for (int n = 0; n < kLinesPerThread; ++n)
        writer.Write("thread " + std::to_string(t) + " line " + std::to_string(n) + " ....");
    });
  }
  for (auto& thread : threads) thread.join();

  const std::regex shape(kStamp + " - thread (\\d+) line (\\d+) \\.\\.\\.\\.");
  std::set<std::pair<int, int>> seen;
  for (const auto& line : SplitCrLf(archivedText + ReadFileBytes(LogPath()))) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    EXPECT_TRUE(seen.emplace(std::stoi(m[1]), std::stoi(m[2])).second) << "twice: " << line;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
  EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(Writers, ConcurrentWriteTest, ::testing::Values(1, 3));

// Several processes share one log and archive it before every line, each one keeping a copy of
// every log it archives: every line a writer took is in exactly one of those copies or in the
// log. A process that appended to a log another one had meanwhile archived would lose its line.
TEST_F(LogWriterTest, ProcessesSharingALogLoseNoLine) {
  constexpr int kProcesses = 3;
  constexpr int kLines = 80;
  fs::create_directory(dir / "snapshots");
  {
    std::vector<std::unique_ptr<testing::ChildProcess>> children;
    for (int p = 0; p < kProcesses; ++p) {
      children.push_back(std::make_unique<testing::ChildProcess>(
          TESSALY_LOG_WRITER_CHILD, std::vector<std::string>{dir.Path().string(), std::to_string(p),
                                                             std::to_string(kLines)}));
    }
    for (auto& child : children) child->Wait();
  }

  std::set<std::pair<int, int>> acked;
  for (int p = 0; p < kProcesses; ++p) {
    const fs::path list = dir / ("acked-" + std::to_string(p));
    ASSERT_TRUE(fs::exists(list)) << "child " << p << " did not finish";
    std::istringstream numbers(ReadFileBytes(list));
    for (int n; numbers >> n;) acked.emplace(p, n);
  }
  EXPECT_EQ(acked.size(), static_cast<std::size_t>(kProcesses * kLines)) << "lines refused";

  std::string stored = ReadFileBytes(LogPath());
  for (const auto& snapshot : fs::directory_iterator(dir / "snapshots"))
    stored += ReadFileBytes(snapshot.path());
  const std::regex shape("\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d - child (\\d) line (\\d+)");
  std::map<std::pair<int, int>, int> copies;
  for (const auto& line : SplitCrLf(stored)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    ++copies[{std::stoi(m[1]), std::stoi(m[2])}];
  }
  int lost = 0;
  for (const auto& line : acked) {
    const int found = copies[line];
    if (found == 0) ++lost;
    EXPECT_LE(found, 1) << "child " << line.first << " line " << line.second;
  }
  EXPECT_EQ(lost, 0) << "of " << acked.size() << " lines taken";
}

// Records what ViewLog asks of the desktop.
struct RecordingHost : LogViewerHost {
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

  bool desktopOpens = true;
  std::vector<std::string> calls;
  std::vector<std::string> shownLines;
  bool lockFreeWhileShown = true;
};

TEST_F(LogWriterTest, ViewLogOfAMissingFileSaysSo) {
  RecordingHost host;
  auto env = Env();
  env.viewerHost = &host;
  TLogWriter writer(env);
  writer.SetLogName("TessalyDebug");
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

  writer.ViewLog(lfArchive);
  EXPECT_THAT(host.calls, ElementsAre("busy", "create", "idle",
                                      "show TessalyDebug : Archive " + ArchivePath().string() +
                                          " (Decrypted)"));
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
  SetLogViewerHost(&host);
  writer.ViewLog(lfCurrent);
  SetLogViewerHost(nullptr);
  EXPECT_EQ(host.calls.size(), 1u);
}

}  // namespace
}  // namespace tessaly
