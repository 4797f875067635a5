// ExecConsolePipe of a command printing 100 MB against the same command writing to /dev/null,
// and Execute of /bin/true with waiting against posix_spawn and waitpid directly.
//   build/default/bench/win_misc_execution_bench
// The ExecConsolePipe run also reports the list's size and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "library/core/win_misc.h"

extern char** environ;

namespace {

using tessaly::WinMisc;

constexpr long kOutputBytes = 100L * 1024 * 1024;

// 100-byte lines, 100 MB of them, made by the shell's tools.
std::string PrintingScript() {
  return "yes " + std::string(99, 'x') + " | head -c " + std::to_string(kOutputBytes);
}

void RunAndWait(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
}

void BM_ExecConsolePipe100MB(benchmark::State& state) {
  std::vector<std::string> lines;
  for (auto _ : state) {
    // Freeing the last run's lines is not part of this one.
    state.PauseTiming();
    lines.clear();
    state.ResumeTiming();
    WinMisc::ExecConsolePipe("/bin/sh -c \"" + PrintingScript() + "\"", lines);
    if (lines.size() != static_cast<size_t>(kOutputBytes / 100)) {
      state.SkipWithError("wrong number of lines");
    }
    benchmark::DoNotOptimize(lines.data());
  }
  size_t bytes = 0;
  for (const auto& l : lines) bytes += l.size();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["text_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ExecConsolePipe100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ShellToDevNull100MB(benchmark::State& state) {
  for (auto _ : state) RunAndWait({"/bin/sh", "-c", PrintingScript() + " > /dev/null"});
}
BENCHMARK(BM_ShellToDevNull100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ExecuteTrue(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t code = 1;
    if (!WinMisc::Execute("/bin/true", code, "", "", true, 1) || code != 0) {
      state.SkipWithError("/bin/true failed");
    }
  }
}
BENCHMARK(BM_ExecuteTrue)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PosixSpawnTrue(benchmark::State& state) {
  for (auto _ : state) RunAndWait({"/bin/true"});
}
BENCHMARK(BM_PosixSpawnTrue)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
