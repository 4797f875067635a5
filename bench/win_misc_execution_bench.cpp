// ExecConsolePipe of a command printing 100 MB against a small program reading the same command's
// output through a pipe with getline into a vector of strings, and against the command writing
// to /dev/null; Execute of /bin/true with waiting against posix_spawn and waitpid directly.
//   build/bench/bench/win_misc_execution_bench
// Both readers also report the memory their list of lines holds (list_per_text: its bytes, heap
// blocks and their headers included, over the text's size) and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_scale.h"
#include "library/system/win_misc.h"

extern char** environ;

namespace {

using tessaly::WinMisc;

const long kOutputBytes = tessaly::bench::Scaled(100L * 1024 * 1024, 100L);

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

// The memory a list of lines holds: the vector's array and each heap block with its header.
std::size_t ListBytes(const std::vector<std::string>& lines) {
  std::size_t bytes = lines.capacity() * sizeof(std::string);
  for (const auto& l : lines)
    if (l.capacity() > std::string().capacity())
      bytes += malloc_usable_size(const_cast<char*>(l.data())) + sizeof(std::size_t);
  return bytes;
}

void ReportList(benchmark::State& state, const std::vector<std::string>& lines) {
  size_t text = 0;
  for (const auto& l : lines) text += l.size() + 1;  // the line break counted as text
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["text_MiB"] = static_cast<double>(text) / (1024.0 * 1024.0);
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["list_per_text"] =
      static_cast<double>(ListBytes(lines)) / static_cast<double>(text);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Frees the last run's lines (not part of the next run) and hands the memory back, so that every
// run, whichever reader and whichever comes first, starts from the same heap and pays the same
// page faults for its list.
void FreshHeap(std::vector<std::string>& lines) {
  lines = {};
  malloc_trim(0);
}

void BM_ExecConsolePipe100MB(benchmark::State& state) {
  std::vector<std::string> lines;
  for (auto _ : state) {
    state.PauseTiming();
    FreshHeap(lines);
    state.ResumeTiming();
    WinMisc::ExecConsolePipe("/bin/sh -c \"" + PrintingScript() + "\"", lines);
    if (lines.size() != static_cast<size_t>(kOutputBytes / 100)) {
      state.SkipWithError("wrong number of lines");
    }
    benchmark::DoNotOptimize(lines.data());
  }
  ReportList(state, lines);
}
BENCHMARK(BM_ExecConsolePipe100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a program of a few lines does: the same child through popen, getline, one string a line.
void BM_GetlineBaseline100MB(benchmark::State& state) {
  std::vector<std::string> lines;
  for (auto _ : state) {
    state.PauseTiming();
    FreshHeap(lines);
    state.ResumeTiming();
    FILE* pipe = popen(PrintingScript().c_str(), "r");
    if (!pipe) std::abort();
    char* line = nullptr;
    size_t size = 0;
    ssize_t n = 0;
    while ((n = getline(&line, &size, pipe)) > 0) {
      if (line[n - 1] == '\n') --n;
      lines.emplace_back(line, static_cast<size_t>(n));
    }
    free(line);
    pclose(pipe);
    if (lines.size() != static_cast<size_t>(kOutputBytes / 100)) {
      state.SkipWithError("wrong number of lines");
    }
    benchmark::DoNotOptimize(lines.data());
  }
  ReportList(state, lines);
}
BENCHMARK(BM_GetlineBaseline100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
