#pragma once

// The log writer tests' fixture: a writer in a temp folder whose clock, event log and pauses the
// test controls.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/logging/key_settings.h"
#include "library/logging/log_writer.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::TempDir;

using EventLogEntry = TLogWriter::EventLogEntry;

// 2024-03-05 07:08:09 UTC
const std::chrono::system_clock::time_point kMoment =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 7h + 8min + 9s;
const std::string kStamp = "2024/03/05 07:08:09";

// The lines of a log, each ended by CRLF.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "text after the last line end";
  return lines;
}

// A writer in a temp folder whose clock, event log and pauses the test controls.
class LogWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::SetEnvironment("TZ", "UTC");
    testing::SetEnvironment(keys::kLogKeyVariable, std::nullopt);
    testing::SetEnvironment(keys::kCipherKeyVariable, std::nullopt);
  }

  TLogWriter::Environment Env(const fs::path& exePath) {
    TLogWriter::Environment env;
    env.exePath = exePath;
    env.now = [this] { return now; };
    env.eventLog = [this](const EventLogEntry& e) {
      events.push_back(e);
      return true;
    };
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
    writer->SetLogToExePath(true);
    writer->SetMaxLogSizeKB(10000);
    writer->SetLogName("TessalyDebug");
    return writer;
  }

  fs::path LogPath() const { return dir / "TessalyDebug.log"; }
  fs::path ArchivePath() const { return dir / "TessalyDebug.olg"; }
  std::string Line(const std::string& message) const { return kStamp + " - " + message + "\r\n"; }

  TempDir dir;
  std::chrono::system_clock::time_point now = kMoment;
  std::vector<EventLogEntry> events;
  int sleeps = 0;
  std::function<void(int)> onSleep;
};

}  // namespace
}  // namespace tessaly
