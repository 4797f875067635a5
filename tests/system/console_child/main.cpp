// A small program the process tests start: the first argument says what it does.
//   args A B ...        writes its arguments, one a line, to args.txt in its working folder
//   exit N              ends with exit code N
//   lines A B ...       prints each argument as a line
//   hex HH.. HH..       writes each argument's bytes (hex) to standard output, pausing between
//   stderr TEXT         prints TEXT to standard error
//   stdin               reads its input to the end, then prints how many bytes came
//   bytes N             prints N bytes of 100-byte lines
//   sleep-touch MS F    waits MS milliseconds, then creates the file F
//   signal N            ends by signal N
//   sleep MS            waits MS milliseconds
//   detach MS           closes its output, then waits MS milliseconds
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
  // Bytes go out as they are, without line-end translation.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  const std::string mode = argc > 1 ? argv[1] : "args";
  if (mode == "args" || argc < 2) {
    std::ofstream out("args.txt", std::ios::binary);
    for (int i = 2; i < argc; ++i) out << argv[i] << '\n';
    return 0;
  }
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "lines") {
    for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
    return 0;
  }
  if (mode == "hex") {
    for (int i = 2; i < argc; ++i) {
      if (i > 2) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      const std::string hex = argv[i];
      for (size_t k = 0; k + 1 < hex.size(); k += 2) {
        std::putchar(static_cast<int>(std::stoul(hex.substr(k, 2), nullptr, 16)));
      }
      std::fflush(stdout);
    }
    return 0;
  }
  if (mode == "stderr" && argc > 2) {
    std::fprintf(stderr, "%s\n", argv[2]);
    return 0;
  }
  if (mode == "stdin") {
    long count = 0;
    while (std::getchar() != EOF) ++count;
    std::printf("read %ld bytes\n", count);
    return 0;
  }
  if (mode == "bytes" && argc > 2) {
    const long long total = std::atoll(argv[2]);
    std::string line(99, 'x');
    line += '\n';
    for (long long written = 0; written < total; written += 100) {
      std::fwrite(line.data(), 1, static_cast<size_t>(std::min<long long>(100, total - written)),
                  stdout);
    }
    return 0;
  }
  if (mode == "sleep-touch" && argc > 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    std::ofstream(argv[3]) << "done\n";
    return 0;
  }
  if ((mode == "sleep" || mode == "detach") && argc > 2) {
    if (mode == "detach") std::fclose(stdout), std::fclose(stderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  if (mode == "signal" && argc > 2) {
    std::raise(std::atoi(argv[2]));
    return 0;
  }
  return 99;
}
