#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "platform/os_error.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

using testing::PerSystem;
using testing::System;
using testing::TempDir;

// The bytes read, "too large" or the error's message.
std::string Outcome(const std::filesystem::path& path, std::uint64_t maxBytes) {
  try {
    return ReadWholeFile(path, maxBytes);
  } catch (const FileTooLarge& e) {
    EXPECT_EQ(e.MaxBytes(), maxBytes);
    return "too large";
  } catch (const Error& e) {
    return e.what();
  }
}

TEST(WholeFile, ReadsARegularFileUpToTheCallersCap) {
  TempDir dir;
  // More than one chunk of the reader's, so the cap is met across chunks.
  const std::string large(100 * 1024 + 7, 'x');
  const auto file = dir.WriteFile("large.ini", large);
  const auto empty = dir.WriteFile("empty.ini", "");
  const struct Case {
    std::string name;
    std::filesystem::path path;
    std::uint64_t maxBytes;
    PerSystem<std::string> outcome;
  } cases[] = {
      {"AtTheCap", file, large.size(), {large, large}},
      {"OneByteOver", file, large.size() - 1, {"too large", "too large"}},
      {"Empty", empty, 0, {"", ""}},
      {"Missing",
       dir / "missing.ini",
       10,
       {"The specified file was not found", "The specified file was not found"}},
      {"Folder",
       dir.Path(),
       10,
       {"I/O error " + std::to_string(EISDIR) + ": Is a directory", "File access denied"}},
      // A device may never report an end: refused before a byte is read.
      {"Device",
       PerSystem<std::filesystem::path>{"/dev/zero", "NUL"}.Here(),
       10,
       {kNotAFileMessage, kNotAFileMessage}},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.path, c.maxBytes), c.outcome.Here()) << c.name;
}

TEST(WholeFile, AFileLongerThanItsSaidSizeIsHeldToTheCapAsItIsRead) {
  if (testing::ThisSystem() != System::kPosix)
    GTEST_SKIP() << "only /proc has files whose size says 0 while they hold bytes";
  EXPECT_EQ(Outcome("/proc/self/status", 8), "too large");
  EXPECT_NE(Outcome("/proc/self/status", 1 << 20).find("Name:"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::platform
