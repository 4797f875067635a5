/*
 * Runs Files::Compress and Files::Decompress on real files in temporary folders and compares the
 * results byte for byte. A typical test writes a source from a seeded generator, compresses it,
 * then decompresses the stream as it is or after cutting, damaging or lengthening it. Failures are
 * checked by the whole message ErrorOf returns and by what the destination then holds: restored
 * bytes, its old content or no file at all.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "library/files/files.h"
#include "tests/support/error_of.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf8_path.h"

namespace tessaly {
namespace {

using testing::U8;

using tessaly::testing::ErrorOf;

namespace fs = std::filesystem;
using testing::PerSystem;
using testing::ReadFileBytes;
using testing::TempDir;

// Text runs, repeats and noise: compresses somewhat, crosses every buffer size involved.
std::string MixedData(size_t size, unsigned seed) {
  // The append below draws twice from rng in one call, in an order the compiler chooses, so the
  // bytes repeat within a build but may differ between compilers. Compare against the returned
  // string, not against stored bytes.
  std::mt19937 rng(seed);
  std::string out;
  // A pass adds 45 bytes of text, a run of 0 to 499 equal bytes or 0 to 699 bytes of noise. The
  // last pass may go past size, hence the cut after the loop.
  while (out.size() < size) {
    switch (rng() % 3) {
      case 0:
        out += "The quick brown fox jumps over the lazy dog. ";
        break;
      case 1:
        out.append(rng() % 500, static_cast<char>(rng()));
        break;
      default:
        for (int i = rng() % 700; i > 0; --i) out += static_cast<char>(rng());
    }
  }
  out.resize(size);
  return out;
}

// Keeps the low eight bits of each draw: noise that deflate cannot shrink, so the stream is about
// as long as the data. That is why 15,000 bytes of a stream made from 20,000 are still a cut one.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (auto& c : out) c = static_cast<char>(rng());
  return out;
}

TEST(CompressTest, EmptyFileGivesTheEmptyZlibStream) {
  TempDir dir;
  const auto source = dir.WriteFile("empty", "");
  ASSERT_TRUE(Files::Compress(U8(source), U8(dir / "empty.z")));
  EXPECT_EQ(ReadFileBytes(dir / "empty.z"), std::string("\x78\xDA\x03\x00\x00\x00\x00\x01", 8));
  ASSERT_TRUE(Files::Decompress(U8(dir / "empty.z"), U8(dir / "back")));
  EXPECT_EQ(ReadFileBytes(dir / "back"), "");
}

TEST(CompressTest, RoundTripsAcrossBufferSizes) {
  // 61440 * 3 + 17 is 184337, an odd size, so the data does not end on a buffer boundary. The
  // noise keeps the compressed side long too, where the mixed data shrinks.
  const std::string inputs[] = {"x", MixedData(8192, 1), MixedData(61440 * 3 + 17, 2),
                                MixedData(700000, 3), RandomBytes(200000, 4)};
  for (const auto& data : inputs) {
    TempDir dir;
    const auto source = dir.WriteFile("in", data);
    // An existing destination is overwritten, not appended to.
    dir.WriteFile("in.z", std::string(1000000, 'o'));
    // One million old bytes are more than the largest input, 700000, so any that survived would
    // lengthen the result and fail the comparison.
    dir.WriteFile("out", std::string(1000000, 'o'));
    ASSERT_TRUE(Files::Compress(U8(source), U8(dir / "in.z")));
    EXPECT_EQ(ReadFileBytes(dir / "in.z").substr(0, 2), "\x78\xDA");
    ASSERT_TRUE(Files::Decompress(U8(dir / "in.z"), U8(dir / "out")));
    EXPECT_TRUE(ReadFileBytes(dir / "out") == data) << data.size();
  }
}

TEST(DecompressTest, BytesAfterTheStreamAreIgnored) {
  TempDir dir;
  const std::string data = MixedData(100000, 5);
  const auto source = dir.WriteFile("in", data);
  ASSERT_TRUE(Files::Compress(U8(source), U8(dir / "in.z")));
  std::string stream = ReadFileBytes(dir / "in.z");
  // 70022 bytes follow the stream, so input is still waiting when it ends. They must cause neither
  // an error nor extra output.
  dir.WriteFile("trailing.z", stream + "not part of the stream" + std::string(70000, 'x'));
  ASSERT_TRUE(Files::Decompress(U8(dir / "trailing.z"), U8(dir / "out")));
  EXPECT_TRUE(ReadFileBytes(dir / "out") == data);
}

TEST(DecompressTest, BadStreamsFailWithZlibsText) {
  TempDir dir;
  const std::string data = RandomBytes(300000, 6);
  const auto source = dir.WriteFile("in", data);
  ASSERT_TRUE(Files::Compress(U8(source), U8(dir / "in.z")));
  const std::string stream = ReadFileBytes(dir / "in.z");
  std::string badCheck = stream;
  // A zlib stream ends with the checksum of the restored data. Changing its last bit leaves the
  // compressed data intact, so the error can show only after all of it was decoded.
  badCheck.back() = static_cast<char>(badCheck.back() ^ 1);

  // 20,000 bytes of noise cut at 15,000: what zlib itself restores of it, all of it at once.
  const std::string noise = RandomBytes(20000, 7);
  dir.WriteFile("noise", noise);
  ASSERT_TRUE(Files::Compress(U8(dir / "noise"), U8(dir / "noise.z")));
  const std::string noiseCut = ReadFileBytes(dir / "noise.z").substr(0, 15000);
  std::string byZlib(noise.size(), '\0');
  {
    // One inflate call with room for all 20,000 bytes gives the yardstick. Z_OK, not Z_STREAM_END,
    // is right here because the input runs out before the stream does.
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(noiseCut.data()));
    z.avail_in = static_cast<uInt>(noiseCut.size());
    z.next_out = reinterpret_cast<Bytef*>(byZlib.data());
    z.avail_out = static_cast<uInt>(byZlib.size());
    EXPECT_EQ(inflate(&z, Z_NO_FLUSH), Z_OK);
    byZlib.resize(z.total_out);
    inflateEnd(&z);
  }
  // More than 14000 bytes is well over one piece of 8192, so keeping whole pieces only would miss
  // the exact count asked for below.
  ASSERT_GT(byZlib.size(), 14000u);

  constexpr size_t kAny = SIZE_MAX;
  // The bounds are inclusive: equal ones demand an exact count, 0 and 0 an empty destination, kAny
  // no upper limit.
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
    size_t minRestored, maxRestored;
    const std::string* original = nullptr;  // what the restored bytes begin, when not `data`
  } cases[] = {
      {"not a zlib header", "PK\x03\x04 not zlib", "Files.Decompress() - data error", 0, 0},
      {"wrong check value", badCheck, "Files.Decompress() - data error", 0, kAny},
      {"empty file", "", "Files.Decompress() - unexpected end of file", 0, 0},
      {"header only", "\x78\xDA", "Files.Decompress() - unexpected end of file", 0, 0},
      {"cut short", stream.substr(0, stream.size() / 2),
       "Files.Decompress() - unexpected end of file", 8192, kAny},
      // Everything zlib restores is kept, not only whole 8 KiB pieces; the cut is still an error.
      {"noise cut short", noiseCut, "Files.Decompress() - unexpected end of file", byZlib.size(),
       byZlib.size(), &noise},
      {"preset dictionary", std::string("\x78\xBB\x00\x00\x00\x01\x03\x00", 8),
       "Files.Decompress() - need dictionary", 0, 0},
  };
  // The rows share one destination. The preset dictionary row expects 0 bytes right after the
  // noise row left over 14000 there, so a failing call must also clear old content.
  for (const auto& c : cases) {
    dir.WriteFile("bad.z", c.bytes);
    EXPECT_EQ(ErrorOf([&] { Files::Decompress(U8(dir / "bad.z"), U8(dir / "out")); }), c.message)
        << c.what;
    // What was restored before the failure stays in the destination.
    const std::string restored = ReadFileBytes(dir / "out");
    const std::string& original = c.original ? *c.original : data;
    // Compares as a prefix; if more came out than the original holds, the lengths differ and this
    // fails too.
    EXPECT_TRUE(original.compare(0, restored.size(), restored) == 0) << c.what;
    EXPECT_GE(restored.size(), c.minRestored) << c.what;
    EXPECT_LE(restored.size(), c.maxRestored) << c.what;
  }
}

// A source that cannot be read fails before the destination exists: a folder too, which POSIX
// would open and fail only at the first read (after an 8-byte empty stream was written).
TEST(CompressTest, SourcesThatCannotBeReadFailWithThePrefixAndCreateNothing) {
  TempDir dir;
  const auto source = dir.WriteFile("in", "data");
  const auto folder = dir.MakeDir("folder");
  const std::string notFound = "The specified file was not found";
  const PerSystem<std::string> isFolder{"I/O error " + std::to_string(EISDIR) + ": Is a directory",
                                        "File access denied"};
  const struct Case {
    fs::path source;
    std::string error;
  } cases[] = {{dir / "absent", notFound}, {folder, isFolder.Here()}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { Files::Compress(U8(c.source), U8(dir / "a.z")); }),
              "Files.Compress() - " + c.error)
        << c.source;
    EXPECT_FALSE(fs::exists(dir / "a.z")) << c.source;
    EXPECT_EQ(ErrorOf([&] { Files::Decompress(U8(c.source), U8(dir / "a")); }),
              "Files.Decompress() - " + c.error)
        << c.source;
    EXPECT_FALSE(fs::exists(dir / "a")) << c.source;
  }
  EXPECT_EQ(ErrorOf([&] { Files::Compress(U8(source), U8(dir / "no-folder/a.z")); }),
            "Files.Compress() - " + testing::PathNotFound(notFound).Here());
}

// A destination that is the source itself, under any spelling or as a hard link, is refused
// before it is created, so the source keeps its bytes.
TEST(CompressTest, DestinationThatIsTheSourceIsRefusedAndTheSourceKept) {
  TempDir dir;
  const auto source = dir.WriteFile("data", "keep me");
  fs::create_hard_link(source, dir / "link");
  for (const fs::path& dest : {source, dir / "." / "data", dir / "link"}) {
    EXPECT_EQ(ErrorOf([&] { Files::Compress(U8(source), U8(dest)); }),
              "Files.Compress() - Source and destination are the same file")
        << dest;
    // The source is no zlib stream, yet the message is not a data error: the two files are
    // compared before anything is decoded.
    EXPECT_EQ(ErrorOf([&] { Files::Decompress(U8(source), U8(dest)); }),
              "Files.Decompress() - Source and destination are the same file")
        << dest;
    EXPECT_EQ(ReadFileBytes(source), "keep me") << dest;
  }
}

// Another zlib reads what Compress writes, and Decompress reads what another zlib wrote.
TEST(CompressTest, ExchangesStreamsWithPythonsZlib) {
  if (std::system("python3 -c \"import zlib\"") != 0) GTEST_SKIP() << "python3 is not available";
  TempDir dir;
  const std::string data = MixedData(250000, 7);
  const auto source = dir.WriteFile("in", data);
  ASSERT_TRUE(Files::Compress(U8(source), U8(dir / "ours.z")));
  // A failed assert in the script gives a nonzero exit status, which the caller checks. Its own
  // stream uses level 1, so Decompress also meets one made with other settings than those of
  // Compress.
  const std::string script =
      "import sys, zlib\n"
      "d = sys.argv[1]\n"
      "raw = open(d + '/in', 'rb').read()\n"
      "assert zlib.decompress(open(d + '/ours.z', 'rb').read()) == raw\n"
      "open(d + '/theirs.z', 'wb').write(zlib.compress(raw, 1))\n";
  dir.WriteFile("check.py", script);
  ASSERT_EQ(
      std::system(("python3 \"" + U8(dir / "check.py") + "\" \"" + U8(dir.Path()) + "\"").c_str()),
      0);
  ASSERT_TRUE(Files::Decompress(U8(dir / "theirs.z"), U8(dir / "out")));
  EXPECT_TRUE(ReadFileBytes(dir / "out") == data);
}

}  // namespace
}  // namespace tessaly
