// Runs a benchmark program's benchmarks in rounds, so that each operation and its baseline are
// timed in the same moments on a shared machine: with --order=A,B,C,... and --rounds=N every round
// runs A, then B, then C, ... once each, and every run is printed as one JSON line
//   {"round": 1, "name": "A", "real_s": ..., "cpu_s": ..., "counters": {...}, "error": ""}
// Without --order the program runs as any Google Benchmark program does.
#pragma once

namespace tessaly::bench {

int RunInRounds(int argc, char** argv);

}  // namespace tessaly::bench
