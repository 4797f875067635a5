#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "library/system/win_misc.h"
#include "platform/command_line.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::PerSystem;
using testing::ReadFileBytes;
using testing::TempDir;
using Lines = std::vector<std::string>;

const std::string kChild = TESSALY_CONSOLE_CHILD;

// The child program's command line for ExecConsolePipe.
std::string ChildCommand(const std::string& arguments) {
  return "\"" + kChild + "\" " + arguments;
}

// Waits (bounded) until a file another process writes is there.
bool AppearsSoon(const std::filesystem::path& file) {
  for (int i = 0; i < 1000; ++i) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(WinMiscExecution, CommandLineQuotesTheProgramOnlyWithParameters) {
  struct Case {
    std::string program, params, expected;
  } cases[] = {
      {"notepad", "C:\\Logs\\a b.log", "\"notepad\" C:\\Logs\\a b.log"},
      {"C:\\My Tools\\p.exe", "", "C:\\My Tools\\p.exe"},
      {"prog", "   ", "prog"},
      {"prog", " -x", "\"prog\" -x"},
      {"prog", "\"a b\" c ", "\"prog\" \"a b\" c "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WinMisc::ExecCommandLine(c.program, c.params), c.expected) << c.params;
  }
}

// The same table holds for the POSIX splitter and for Windows' own CommandLineToArgvW.
TEST(WinMiscExecution, CommandLineSplitsByTheWindowsRules) {
  struct Case {
    std::string line;
    Lines args;
  } cases[] = {
      {"", {}},
      {"p", {"p"}},
      {"\"C:\\My Tools\\p.exe\" a b", {"C:\\My Tools\\p.exe", "a", "b"}},
      {"p  a \t b ", {"p", "a", "b"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p \"\" x", {"p", "", "x"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p a\\b a\\\\b", {"p", "a\\b", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"a\\\\\"", {"p", "a\\"}},
      {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},  // no escapes in the program name
      {"p \"unclosed b", {"p", "unclosed b"}},
      // A doubled quote inside quotes is one quote and ends the quoted part.
      {"p \"a\"\"b c\" d", {"p", "a\"b", "c d"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << c.line;
    // Parameters alone (a shortcut's, a document's) split as the same line's arguments do.
    if (c.line.rfind("p ", 0) == 0) {
      EXPECT_EQ(platform::SplitArguments(c.line.substr(2)), Lines(c.args.begin() + 1, c.args.end()))
          << c.line;
    }
  }
}

TEST(WinMiscExecution, ProgramGetsItsArgumentsWholeInItsOwnFolder) {
  TempDir dir;
  uint32_t code = 99;
  ASSERT_TRUE(WinMisc::Execute(kChild, code, dir.Path().string(),
                               "args a \"b c\" \"\" d\\e \"q\\\"x\" $(echo;y) `z`", true, 1));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(ReadFileBytes(dir / "args.txt"), "a\nb c\n\nd\\e\nq\"x\n$(echo;y)\n`z`\n");
}

TEST(WinMiscExecution, ExitCodesAndFailedStarts) {
  TempDir dir;
  const std::string missing = (dir / "no-such-program").string();
  // A program only in the folder it is to run in, named without a folder.
  TempDir tools;
  const bool windows = testing::ThisSystem() == testing::System::kWindows;
  std::filesystem::copy_file(kChild, tools / (windows ? "onlyhere.exe" : "onlyhere"));
  struct Case {
    std::string program, folder, params;
    bool started;
    uint32_t code;
  } cases[] = {
      {kChild, "", "exit 7", true, 7},
      {kChild, "", "exit 0", true, 0},
      {missing, "", "", false, 2},  // the file-not-found code on both systems
      {missing, "", "a b", false, 2},
      {"onlyhere", tools.Path().string(), "exit 5", true, 5},
      {"onlyhere", tools.Path().string(), "", true, 0},
      {"onlyhere", "", "exit 5", false, 2},
  };
  for (const auto& c : cases) {
    uint32_t code = 12345;
    EXPECT_EQ(WinMisc::Execute(c.program, code, c.folder, c.params, true, 1), c.started)
        << c.program << ' ' << c.params;
    EXPECT_EQ(code, c.code) << c.program << ' ' << c.params;
    // A child started without parameters writes into the folder, which must stay until it ends.
    if (c.params.empty()) continue;
    code = 12345;
    const uint32_t pid = WinMisc::ExecuteP(c.program, code, c.folder, c.params, 1);
    EXPECT_EQ(pid != 0, c.started) << c.program << ' ' << c.params;
    EXPECT_EQ(code, c.started ? 0u : c.code) << c.program << ' ' << c.params;
  }
}

TEST(WinMiscExecution, WithoutWaitingReturnsWhileTheProgramRuns) {
  TempDir dir;
  const auto marker = dir / "finished";
  uint32_t code = 12345;
  ASSERT_TRUE(
      WinMisc::Execute(kChild, code, "", "sleep-touch 1000 \"" + marker.string() + "\"", false, 1));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(AppearsSoon(marker));

  const uint32_t pid = WinMisc::ExecuteP(kChild, code, dir.Path().string(), "args x", 1);
  EXPECT_NE(pid, 0u);
  EXPECT_EQ(code, 0u);
  ASSERT_TRUE(AppearsSoon(dir / "args.txt"));
}

// Children left running cost no thread each: a hundred started by ExecuteP, and commands that
// close their output and run on, leave this process's thread count where it was.
TEST(WinMiscExecution, ChildrenLeftRunningTakeNoThreadEach) {
  std::vector<uint32_t> pids;
  const auto start = [&pids] {
    uint32_t code = 0;
    if (const uint32_t pid = WinMisc::ExecuteP(kChild, code, "", "sleep 60000", 1)) {
      pids.push_back(pid);
    }
  };
  start();  // what one waiter for all children costs is counted before
  const int before = testing::ThreadCount();
  for (int i = 1; i < 100; ++i) start();
  Lines lines;
  for (int i = 0; i < 5; ++i) WinMisc::ExecConsolePipe(ChildCommand("detach 3000"), lines);
  const int after = testing::ThreadCount();
  for (const uint32_t pid : pids) WinMisc::KillProcess(pid);
  ASSERT_EQ(pids.size(), 100u);
  ASSERT_GT(before, 0);
  // One spare for a helper thread the system may start on its own.
  EXPECT_LE(after, before + 1);
}

TEST(WinMiscExecution, UnusableFolderLeavesTheChildInOurs) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  uint32_t code = 12345;
  const bool started =
      WinMisc::Execute(kChild, code, (dir / "missing").string(), "args here", true, 1);
  std::filesystem::current_path(before);
  ASSERT_TRUE(started);
  EXPECT_EQ(ReadFileBytes(dir / "args.txt"), "here\n");
}

TEST(WinMiscExecution, ThisProcessKeepsItsFolderWhileAChildRunsElsewhere) {
  TempDir dir;
  const auto ours = std::filesystem::current_path();
  std::atomic<bool> done = false;
  bool sawOther = false;
  std::thread watcher([&] {
    while (!done) {
      if (std::filesystem::current_path() != ours) sawOther = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  uint32_t code = 12345;
  const bool started =
      WinMisc::Execute(kChild, code, dir.Path().string(),
                       "sleep-touch 300 \"" + (dir / "m").string() + "\"", true, 1);
  done = true;
  watcher.join();
  EXPECT_TRUE(started);
  EXPECT_FALSE(sawOther);
  EXPECT_TRUE(std::filesystem::exists(dir / "m"));
}

class ConsolePipeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    WinMisc::SetMessageBox(nullptr);
    WinMisc::SetProcessMessages(nullptr);
  }
};

// Bytes written in pieces with a pause between them, so they arrive in separate reads.
TEST_F(ConsolePipeTest, OutputBecomesLinesWhateverThePieces) {
  struct Case {
    std::string hexPieces;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"610a620a630a", {"a", "b", "c"}},
      {"61 62 63 0a", {"abc"}},
      {"610d 0a62", {"a", "b"}},  // CR LF split between two reads is one break
      {"610d0d0a62", {"a", "", "b"}},
      {"610a0a62", {"a", "", "b"}},
      {"62", {"b"}},
      {"0a", {""}},
      {"0d0a0d0a", {"", ""}},
      {"80e9ff", {"\u0080\u00e9\u00ff"}},  // bytes keep their codes, no code page
      {"610062 00630a", {"abc"}},          // zero bytes drop out, the rest stays
  };
  for (const auto& c : cases) {
    Lines lines{"stale"};
    WinMisc::ExecConsolePipe(ChildCommand("hex " + c.hexPieces), lines);
    EXPECT_EQ(lines, c.lines) << c.hexPieces;
  }
}

TEST_F(ConsolePipeTest, ErrorStreamAndLongLinesAndNoShell) {
  Lines lines;
  WinMisc::ExecConsolePipe(ChildCommand("stderr \"to the error stream\""), lines);
  EXPECT_EQ(lines, Lines{"to the error stream"});

  const std::string longLine(20000, 'L');
  WinMisc::ExecConsolePipe(ChildCommand("lines " + longLine + " short"), lines);
  EXPECT_EQ(lines, (Lines{longLine, "short"}));

  WinMisc::ExecConsolePipe(ChildCommand("lines $(echo) a;b `x` \"c|d\""), lines);
  EXPECT_EQ(lines, (Lines{"$(echo)", "a;b", "`x`", "c|d"}));
}

TEST_F(ConsolePipeTest, CommandWaitingForInputGetsItsEnd) {
  Lines lines;
  WinMisc::ExecConsolePipe(ChildCommand("stdin"), lines);
  EXPECT_EQ(lines, Lines{"read 0 bytes"});
}

TEST_F(ConsolePipeTest, TenMegabytesArriveWhole) {
  int processed = 0;
  WinMisc::SetProcessMessages([&] { ++processed; });
  Lines lines;
  WinMisc::ExecConsolePipe(ChildCommand("bytes 10485760"), lines);
  ASSERT_EQ(lines.size(), 104858u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], std::string(99, 'x')) << i;
  EXPECT_EQ(lines.back(), std::string(60, 'x'));
  EXPECT_GT(processed, 2);  // between the reads, not only before them
}

TEST_F(ConsolePipeTest, MissingProgramShowsWhyAndLeavesNoLines) {
  TempDir dir;
  std::vector<std::string> shown;
  WinMisc::SetMessageBox([&](const std::string& m) { shown.push_back(m); });
  Lines lines{"stale"};
  WinMisc::ExecConsolePipe("\"" + (dir / "no-such-program").string() + "\" a", lines);
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Unable to CreateProcess() - " + WinMisc::ErrToStr(2, false));
}

TEST_F(ConsolePipeTest, FailureWhileReadingIsShownNotRaised) {
  std::vector<std::string> shown;
  WinMisc::SetMessageBox([&](const std::string& m) { shown.push_back(m); });
  int calls = 0;
  // Before the start, after it, then after the first read.
  WinMisc::SetProcessMessages([&] {
    if (++calls == 3) throw Error("stopped while reading");
  });
  Lines lines;
  EXPECT_NO_THROW(WinMisc::ExecConsolePipe(ChildCommand("lines a"), lines));
  EXPECT_EQ(lines, Lines{"a"});
  EXPECT_EQ(shown, Lines{"stopped while reading"});
}

TEST(WinMiscErrToStr, SystemTextWithoutTrailingStopAndTheDialog) {
  // Wine's message table has its own, shorter wording.
  const PerSystem<std::string> notFound{
      "No such file or directory", "The system cannot find the file specified", "File not found"};
  std::vector<std::string> shown;
  WinMisc::SetErrorDialog([&](const std::string& m) { shown.push_back(m); });
  EXPECT_EQ(WinMisc::ErrToStr(2, false), notFound.Here());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(WinMisc::ErrToStr(2, true), notFound.Here());
  EXPECT_EQ(shown, Lines{"Windows Error 2\r\n" + notFound.Here()});

  // Code 0 means the last failure of this thread.
  TempDir dir;
  EXPECT_EQ(std::fopen((dir / "missing").string().c_str(), "rb"), nullptr);
  EXPECT_EQ(WinMisc::ErrToStr(0, false), notFound.Here());
  WinMisc::SetErrorDialog(nullptr);
}

}  // namespace
}  // namespace tessaly
