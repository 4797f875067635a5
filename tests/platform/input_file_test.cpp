#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "platform/file_in_use.h"
#include "platform/file_output.h"
#include "tests/support/file_permissions.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly::platform {
namespace {

using testing::PerSystem;
using testing::TempDir;

// The error message of a call, or "" when it succeeds.
template <typename F>
std::string ErrorOf(F&& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(InputFile, OpenOutcomes) {
  TempDir dir;
  const auto file = dir.WriteFile("player.gdc", "data");
  const auto readOnly = dir.WriteFile("readonly.gdc", "data");
  testing::MakeReadableOnlyForEveryone(readOnly);
  using A = InputFile::Access;
  const struct Case {
    std::string name;
    std::filesystem::path path;
    A access;
    PerSystem<std::string> error;  // "" when it opens
  } cases[] = {
      {"Writable", file, A::kReadRequireWrite, {"", ""}},
      {"Missing",
       dir / "missing.gdc",
       A::kRead,
       {"The specified file was not found", "The specified file was not found"}},
      {"MissingFolder", dir / "no" / "x.gdc", A::kRead,
       testing::PathNotFound("The specified file was not found")},
      // The read-only attribute (no write permission for anyone) refuses write access to all.
      {"ReadOnlyForReading", readOnly, A::kRead, {"", ""}},
      {"ReadOnlyNeedingWrite",
       readOnly,
       A::kReadRequireWrite,
       {"File access denied", "File access denied"}},
      {"Folder",
       dir.Path(),
       A::kReadRequireWrite,
       {"I/O error " + std::to_string(EISDIR) + ": Is a directory", "File access denied"}},
      // A folder is no input in any mode: on POSIX it would open and fail only at its first read.
      {"FolderForReading",
       dir.Path(),
       A::kRead,
       {"I/O error " + std::to_string(EISDIR) + ": Is a directory", "File access denied"}},
      {"FolderDenyingWriters",
       dir.Path(),
       A::kReadDenyWrite,
       {"I/O error " + std::to_string(EISDIR) + ": Is a directory", "File access denied"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { InputFile f(c.path, c.access); }), c.error.Here()) << c.name;
  }
}

// The reader shares reading and writing, so other readers get in, but nothing opens the file
// exclusively. Windows also refuses the log writer's kind of open (sharing only reading) while
// the reader holds write access; POSIX has no sharing modes.
TEST(InputFile, SharingWhileOpen) {
  TempDir dir;
  const auto path = dir.WriteFile("player.gdc", "data");
  {
    InputFile held(path, InputFile::Access::kReadRequireWrite);
    EXPECT_TRUE(FileInUse(path));
    EXPECT_EQ(ErrorOf([&] { InputFile other(path, InputFile::Access::kRead); }), "");
    // ERROR_SHARING_VIOLATION, in Windows' words and in Wine's.
    const PerSystem<std::string> append{
        "",
        "I/O error 32: The process cannot access the file because it is being used by another "
        "process",
        "I/O error 32: Sharing violation"};
    EXPECT_EQ(ErrorOf([&] { AppendToExistingFile(path, "more"); }), append.Here());
  }
  EXPECT_FALSE(FileInUse(path));
  EXPECT_EQ(ErrorOf([&] { AppendToExistingFile(path, "!"); }), "");
}

TEST(InputFile, ReadsToTheEnd) {
  TempDir dir;
  InputFile f(dir.WriteFile("player.gdc", "abcdef"), InputFile::Access::kRead);
  char buffer[4];
  EXPECT_EQ(f.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(f.Read(buffer, 4), 2u);
  EXPECT_EQ(f.Read(buffer, 4), 0u);
}

// A seek goes back or forward from wherever the last read ended; past the end, reads give nothing.
TEST(InputFile, ReadsFromWhereASeekPutsIt) {
  TempDir dir;
  InputFile f(dir.WriteFile("database.arz", "abcdef"), InputFile::Access::kRead);
  char buffer[4];
  const struct {
    std::uint64_t offset;
    std::string read;
  } cases[] = {{4, "ef"}, {1, "bcde"}, {0, "abcd"}, {6, ""}, {1u << 20, ""}, {5, "f"}};
  for (const auto& c : cases) {
    f.Seek(c.offset);
    EXPECT_EQ(std::string(buffer, f.Read(buffer, 4)), c.read) << c.offset;
  }
}

// Reads at an offset need no seek, and threads reading one file so at once each get their own
// bytes.
TEST(InputFile, ReadsAtAnOffset) {
  TempDir dir;
  InputFile f(dir.WriteFile("database.arz", "abcdef"), InputFile::Access::kRead);
  char buffer[4];
  const struct {
    std::uint64_t offset;
    std::string read;
  } cases[] = {{4, "ef"}, {1, "bcde"},    {0, "abcd"},
               {6, ""},   {1u << 20, ""}, {std::uint64_t{1} << 40, ""},
               {5, "f"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(buffer, f.ReadAt(buffer, 4, c.offset)), c.read) << c.offset;

  std::string bytes;
  for (int i = 0; i < 1 << 16; ++i) bytes += static_cast<char>(i * 7 + i / 251);
  const InputFile big(dir.WriteFile("big.arz", bytes), InputFile::Access::kRead);
  constexpr int kThreads = 4, kBlock = 61;
  std::vector<std::string> mismatches(kThreads);
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t)
    readers.emplace_back([&, t] {
      char block[kBlock];
      for (std::size_t at = t * kBlock; at + kBlock <= bytes.size(); at += kThreads * kBlock)
        if (big.ReadAt(block, kBlock, at) != kBlock ||
            bytes.compare(at, kBlock, block, kBlock) != 0)
          mismatches[t] += std::to_string(at) + " ";
    });
  for (auto& r : readers) r.join();
  for (const auto& m : mismatches) EXPECT_EQ(m, "");
}

}  // namespace
}  // namespace tessaly::platform
