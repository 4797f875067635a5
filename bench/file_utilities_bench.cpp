// Gather against tar -c and Scatter against tar -x of the same files, Compress and Decompress
// against pigz, and the peak memory of Decompress on a large file (it streams, so it must stay
// small).
//   build/default/bench/file_utilities_bench --benchmark_filter=...
// Needs tar and pigz on the PATH; the data sets (about 3 GB) go under the temp folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_scale.h"
#include "bench/rounds.h"
#include "library/files/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tessaly::Files;

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Text, runs and noise, as files on a disk are.
std::string MixedData(size_t size, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string out;
  out.reserve(size + 4096);
  while (out.size() < size) {
    switch (rng() % 3) {
      case 0:
        for (int i = 0; i < 20; ++i)
          out += "GET /records/items/gear " + std::to_string(rng() % 1000) + "\n";
        break;
      case 1:
        out.append(rng() % 2000, static_cast<char>(rng()));
        break;
      default:
        for (int i = rng() % 256; i > 0; --i) {
          const uint64_t r = rng();
          out.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
    }
  }
  out.resize(size);
  return out;
}

void Run(const std::string& command, benchmark::State& state) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

// src/ packed by tar, for the baseline of Scatter.
void MakeTar(const fs::path& dir) {
  const std::string command =
      "tar -cf " + (dir / "all.tar").string() + " -C " + (dir / "src").string() + " .";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

struct ManyFiles {
  tessaly::testing::TempDir dir;
  std::vector<std::string> paths;
  ManyFiles() {
    fs::create_directories(dir / "src");
    for (int i = 0; i < tessaly::bench::Scaled(1000); ++i) {
      paths.push_back((dir / "src" / ("f" + std::to_string(i))).string());
      WriteFile(paths.back(), MixedData(64 * 1024, i));
    }
    Files::Gather(paths, (dir / "all.vx").string(), false);
    MakeTar(dir.Path());
  }
};

struct OneLargeFile {
  tessaly::testing::TempDir dir;
  std::vector<std::string> paths;
  OneLargeFile() {
    fs::create_directories(dir / "src");
    paths.push_back((dir / "src" / "large").string());
    std::ofstream out(paths[0], std::ios::binary);
    const std::string block = MixedData(tessaly::bench::Scaled<std::size_t>(64 << 20), 1);
    for (int i = 0; i < 16; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    Files::Gather(paths, (dir / "all.vx").string(), false);
    MakeTar(dir.Path());
  }
};

ManyFiles& Many() {
  static ManyFiles f;
  return f;
}
OneLargeFile& Large() {
  static OneLargeFile f;
  return f;
}

template <typename Set>
void BM_Gather(benchmark::State& state, Set& (*set)()) {
  auto& s = set();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(s.dir / "bench.vx");
    state.ResumeTiming();
    Files::Gather(s.paths, (s.dir / "bench.vx").string(), false);
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(s.dir / "all.vx"));
  fs::remove(s.dir / "bench.vx");  // scratch space is short: one output on disk at a time
}

// Into an empty folder each time, as cat writes into a new file.
template <typename Set>
void BM_Scatter(benchmark::State& state, Set& (*set)()) {
  auto& s = set();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(s.dir / "out");
    fs::create_directories(s.dir / "out");
    state.ResumeTiming();
    Files::Scatter((s.dir / "all.vx").string(), (s.dir / "out").string(), false);
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(s.dir / "all.vx"));
  fs::remove_all(s.dir / "out");
}

// The same files packed by tar into one archive: Gather's work.
template <typename Set>
void BM_TarCreate(benchmark::State& state, Set& (*set)()) {
  auto& s = set();
  const std::string command =
      "tar -cf " + (s.dir / "bench.tar").string() + " -C " + (s.dir / "src").string() + " .";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(s.dir / "bench.tar");
    state.ResumeTiming();
    Run(command, state);
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(s.dir / "all.vx"));
  fs::remove(s.dir / "bench.tar");
}

// Those files unpacked by tar into an empty folder: Scatter's work.
template <typename Set>
void BM_TarExtract(benchmark::State& state, Set& (*set)()) {
  auto& s = set();
  const std::string command =
      "tar -xf " + (s.dir / "all.tar").string() + " -C " + (s.dir / "tar-out").string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(s.dir / "tar-out");
    fs::create_directories(s.dir / "tar-out");
    state.ResumeTiming();
    Run(command, state);
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(s.dir / "all.vx"));
  fs::remove_all(s.dir / "tar-out");
}

BENCHMARK_CAPTURE(BM_Gather, files_1000x64KiB, &Many)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scatter, files_1000x64KiB, &Many)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TarCreate, files_1000x64KiB, &Many)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TarExtract, files_1000x64KiB, &Many)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, file_1GiB, &Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Scatter, file_1GiB, &Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_TarCreate, file_1GiB, &Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_TarExtract, file_1GiB, &Large)->Unit(benchmark::kMillisecond)->Iterations(3);

struct MixedFile {
  tessaly::testing::TempDir dir;
  fs::path raw = dir / "mixed";
  fs::path packed = dir / "mixed.z";
  MixedFile() {
    WriteFile(raw, MixedData(tessaly::bench::Scaled<std::size_t>(256 << 20), 7));
    Files::Compress(raw.string(), packed.string());
  }
};

MixedFile& Mixed() {
  static MixedFile f;
  return f;
}

void BM_Compress256MiB(benchmark::State& state) {
  auto& m = Mixed();
  for (auto _ : state) Files::Compress(m.raw.string(), (m.dir / "ours.z").string());
  state.SetBytesProcessed(state.iterations() * fs::file_size(m.raw));
}
void BM_PigzCompress256MiB(benchmark::State& state) {
  auto& m = Mixed();
  const std::string command =
      "pigz -z -9 -p 1 -c " + m.raw.string() + " > " + (m.dir / "pigz.z").string();
  for (auto _ : state) Run(command, state);
  state.SetBytesProcessed(state.iterations() * fs::file_size(m.raw));
}
void BM_Decompress256MiB(benchmark::State& state) {
  auto& m = Mixed();
  for (auto _ : state) Files::Decompress(m.packed.string(), (m.dir / "ours.out").string());
  state.SetBytesProcessed(state.iterations() * fs::file_size(m.raw));
}
void BM_PigzDecompress256MiB(benchmark::State& state) {
  auto& m = Mixed();
  const std::string command =
      "pigz -dz -p 1 -c " + m.packed.string() + " > " + (m.dir / "pigz.out").string();
  for (auto _ : state) Run(command, state);
  state.SetBytesProcessed(state.iterations() * fs::file_size(m.raw));
}
BENCHMARK(BM_Compress256MiB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PigzCompress256MiB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Decompress256MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PigzDecompress256MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decompress of a 1 GiB file in a fresh process of this program; its peak resident memory is
// the counter peak_rss_MiB.
void BM_DecompressPeakMemory1GiB(benchmark::State& state) {
  auto& l = Large();
  const fs::path packed = l.dir / "large.z";
  if (!fs::exists(packed)) Files::Compress(l.paths[0], packed.string());
  long peakKiB = 0;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      execl("/proc/self/exe", "file_utilities_bench", "--decompress", packed.c_str(),
            (l.dir / "large.out").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);  // that child's figures alone
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("decompress failed");
    peakKiB = usage.ru_maxrss;
  }
  fs::remove(l.dir / "large.out");
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_DecompressPeakMemory1GiB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--decompress") == 0) {
    return Files::Decompress(argv[2], argv[3]) ? 0 : 1;
  }
  return tessaly::bench::RunInRounds(argc, argv);
}
