#include "bench/rounds.h"

int main(int argc, char** argv) {
  return tessaly::bench::RunInRounds(argc, argv);
}
