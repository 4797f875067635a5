// ProcessList over 2,000 running processes against `ps -e -o pid=,comm=` listing the same, and
// AppRunning on the same set (it walks the same snapshot). Run by hand: it starts the processes
// it needs (children that wait for a signal) and ends them when it is done.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "bench/bench_scale.h"
#include "library/system/win_misc.h"

namespace {

const size_t kProcesses = tessaly::bench::Scaled<size_t>(2000);

class ProcessCrowd {
 public:
  ProcessCrowd() {
    tessaly::WinMisc::TEntryList running;
    tessaly::WinMisc::ProcessList(running);
    for (size_t n = running.size(); n < kProcesses; ++n) {
      const pid_t child = fork();
      if (child == 0) {
        pause();
        _exit(0);
      }
      if (child < 0) break;
      children_.push_back(child);
    }
  }
  ~ProcessCrowd() {
    for (const pid_t child : children_) kill(child, SIGKILL);
    for (const pid_t child : children_) waitpid(child, nullptr, 0);
  }

 private:
  std::vector<pid_t> children_;
};

ProcessCrowd& Crowd() {
  static ProcessCrowd crowd;
  return crowd;
}

void BM_ProcessList(benchmark::State& state) {
  Crowd();
  tessaly::WinMisc::TEntryList list;
  for (auto _ : state) {
    tessaly::WinMisc::ProcessList(list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["processes"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ProcessList)->Unit(benchmark::kMillisecond);

void BM_PsListing(benchmark::State& state) {
  Crowd();
  size_t lines = 0;
  for (auto _ : state) {
    FILE* ps = popen("ps -e -o pid=,comm=", "r");
    char line[512];
    lines = 0;
    while (std::fgets(line, sizeof line, ps)) ++lines;
    pclose(ps);
  }
  state.counters["processes"] = static_cast<double>(lines);
}
BENCHMARK(BM_PsListing)->Unit(benchmark::kMillisecond);

void BM_AppRunningNotFound(benchmark::State& state) {
  Crowd();
  for (auto _ : state)
    benchmark::DoNotOptimize(tessaly::WinMisc::AppRunning("/opt/no/such-program"));
}
BENCHMARK(BM_AppRunningNotFound)->Unit(benchmark::kMillisecond);

}  // namespace
