#include "bench/rounds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tessaly::bench {
namespace {

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The filter is a regular expression: the name is matched exactly, with the suffixes Google
// Benchmark adds for fixed iterations and the measured clock.
std::string ExactFilter(const std::string& name) {
  std::string escaped;
  for (const char c : name) {
    if (std::strchr(".^$|()[]{}*+?\\", c) != nullptr) escaped += '\\';
    escaped += c;
  }
  return "^" + escaped + "(/iterations:[0-9]+)?(/process_time)?(/real_time)?$";
}

double Seconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value * 1e-9;
    case benchmark::kMicrosecond:
      return value * 1e-6;
    case benchmark::kMillisecond:
      return value * 1e-3;
    case benchmark::kSecond:
      return value;
  }
  return value;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

class LineReporter : public benchmark::BenchmarkReporter {
 public:
  LineReporter(int round, const std::string& name) : round_(round), name_(name) {}
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string counters;
      for (const auto& [key, counter] : run.counters) {
        counters +=
            (counters.empty() ? "" : ", ") + Quoted(key) + ": " + std::to_string(counter.value);
      }
      std::printf(
          "{\"round\": %d, \"name\": %s, \"real_s\": %.9g, \"cpu_s\": %.9g, "
          "\"counters\": {%s}, \"error\": %s}\n",
          round_, Quoted(name_).c_str(), Seconds(run.GetAdjustedRealTime(), run.time_unit),
          Seconds(run.GetAdjustedCPUTime(), run.time_unit), counters.c_str(),
          Quoted(run.error_occurred ? run.error_message : "").c_str());
      std::fflush(stdout);
    }
  }

 private:
  int round_;
  std::string name_;
};

}  // namespace

int RunInRounds(int argc, char** argv) {
  std::vector<std::string> order;
  int rounds = 5;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strncmp(argv[i], "--order=", 8) == 0) {
      order = SplitAtCommas(argv[i] + 8);
    } else if (i > 0 && std::strncmp(argv[i], "--rounds=", 9) == 0) {
      rounds = std::atoi(argv[i] + 9);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  benchmark::Initialize(&count, rest.data());
  if (order.empty()) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    for (int round = 1; round <= rounds; ++round) {
      for (const std::string& name : order) {
        LineReporter reporter(round, name);
        if (benchmark::RunSpecifiedBenchmarks(&reporter, ExactFilter(name)) == 0) {
          std::fprintf(stderr, "%s: no benchmark named %s\n", argv[0], name.c_str());
          return 1;
        }
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace tessaly::bench
