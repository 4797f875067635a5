// Purge (list only) over 100,000 files against find -mtime, Find of a name at the bottom of a
// deep tree against find -name -print -quit, and Shred of 1 GiB against dd writing zeros over it
// (with and without conv=fsync; Shred asks for the flush) followed by rm.
//   build/default/bench/file_housekeeping_bench --benchmark_filter=...
// Needs find, dd and rm on the PATH; the data sets (about 1 GiB and 100,000 small files) go
// under the temp folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_scale.h"
#include "library/files/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tessaly::Files;

void Run(const std::string& command, benchmark::State& state) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void WriteStamped(const fs::path& path, time_t written) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, "log line\n", 9) != 9) {
  }
  const struct timespec times[2] = {{written, 0}, {written, 0}};
  futimens(fd, times);
  close(fd);
}

int FilesPerFolder() {
  return tessaly::bench::Scaled(1000, 2) / 2 * 2;  // half of them old
}

// 100 folders of 1,000 files each; every other file was last written 90 days ago, the rest
// today.
struct PurgeTree {
  tessaly::testing::TempDir dir;
  std::vector<std::string> masks;
  PurgeTree() {
    const time_t now = time(nullptr);
    for (int d = 0; d < 100; ++d) {
      const fs::path folder = dir / ("logs" + std::to_string(d));
      fs::create_directories(folder);
      masks.push_back((folder / "*.log").string());
      for (int f = 0; f < FilesPerFolder(); ++f) {
        WriteStamped(folder / ("f" + std::to_string(f) + ".log"), f % 2 ? now : now - 90 * 86400);
      }
    }
  }
};

PurgeTree& Tree() {
  static PurgeTree t;
  return t;
}

void BM_PurgeListOnly100k(benchmark::State& state) {
  auto& t = Tree();
  std::vector<std::string> list;
  int32_t count = 0;
  for (auto _ : state) count = Files::Purge(t.masks, 30, false, true, &list);
  if (count != 50 * FilesPerFolder()) state.SkipWithError("wrong count");
}

void BM_FindMtime100k(benchmark::State& state) {
  auto& t = Tree();
  const std::string command =
      "find " + t.dir.Path().string() + " -name '*.log' -type f -mtime +30 > /dev/null";
  for (auto _ : state) Run(command, state);
}

BENCHMARK(BM_PurgeListOnly100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMtime100k)->Unit(benchmark::kMillisecond);

// 200 nested folders; each level holds 50 files and a side folder of 50 more, which both
// searches look through before going down. The name sought is at the bottom.
struct DeepTree {
  tessaly::testing::TempDir dir;
  fs::path bottom;
  DeepTree() {
    fs::path level = dir / "root";
    for (int depth = 0; depth < 200; ++depth) {
      fs::create_directories(level / "a-side");
      for (int f = 0; f < 50; ++f) {
        std::ofstream(level / ("file" + std::to_string(f) + ".txt")) << "x";
        std::ofstream(level / "a-side" / ("side" + std::to_string(f) + ".txt")) << "x";
      }
      level /= "z-down";
    }
    fs::create_directories(level);
    bottom = level / "needle.bin";
    std::ofstream(bottom) << "x";
  }
};

DeepTree& Deep() {
  static DeepTree d;
  return d;
}

void BM_FindDeep(benchmark::State& state) {
  auto& d = Deep();
  const std::string start = (d.dir / "root").string();
  std::string found;
  for (auto _ : state) found = Files::Find("needle.bin", start);
  if (found != d.bottom.string()) state.SkipWithError("not found");
}

void BM_FindNameQuitDeep(benchmark::State& state) {
  auto& d = Deep();
  const std::string command =
      "find " + (d.dir / "root").string() + " -name needle.bin -print -quit > /dev/null";
  for (auto _ : state) Run(command, state);
}

BENCHMARK(BM_FindDeep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNameQuitDeep)->Unit(benchmark::kMillisecond);

// A fresh 1 GiB file for every run, written and flushed before the clock starts.
struct ShredFile {
  tessaly::testing::TempDir dir;
  fs::path path = dir / "secret.bin";
  void Make() {
    Run("dd if=/dev/urandom of=" + path.string() +
        " bs=1M count=" + std::to_string(tessaly::bench::Scaled(1024)) + " conv=fsync status=none");
  }
  static void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) std::abort();
  }
};

ShredFile& Secret() {
  static ShredFile s;
  return s;
}

void BM_Shred1GiB(benchmark::State& state) {
  auto& s = Secret();
  for (auto _ : state) {
    state.PauseTiming();
    s.Make();
    state.ResumeTiming();
    if (!Files::Shred(s.path.string())) state.SkipWithError("Shred failed");
  }
}

void BM_DdZerosAndRm1GiB(benchmark::State& state, const std::string& conv) {
  auto& s = Secret();
  const std::string command = "dd if=/dev/zero of=" + s.path.string() +
                              " bs=64K count=" + std::to_string(tessaly::bench::Scaled(16384)) +
                              " conv=" + conv + " status=none && rm " + s.path.string();
  for (auto _ : state) {
    state.PauseTiming();
    s.Make();
    state.ResumeTiming();
    Run(command, state);
  }
}

BENCHMARK(BM_Shred1GiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_DdZerosAndRm1GiB, notrunc, "notrunc")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_DdZerosAndRm1GiB, notrunc_fsync, "notrunc,fsync")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
