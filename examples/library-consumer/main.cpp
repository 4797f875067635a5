// Gathers, scatters, compresses and decompresses files with the installed utility library.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/errors.h"
#include "library/files/files.h"

namespace {

int Usage() {
  std::fputs(
      "usage: tessaly-files gather OUTPUT FILE...\n"
      "       tessaly-files scatter CONTAINER FOLDER\n"
      "       tessaly-files compress SOURCE DEST\n"
      "       tessaly-files decompress SOURCE DEST\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "gather") {
      const std::vector<std::string> sources(argv + 3, argv + argc);
      if (!tessaly::Files::Gather(sources, argv[2], false)) {
        std::fputs("tessaly-files: nothing was gathered\n", stderr);
        return 1;
      }
    } else if (argc != 4) {
      return Usage();
    } else if (command == "scatter") {
      tessaly::Files::Scatter(argv[2], argv[3], false);
    } else if (command == "compress") {
      tessaly::Files::Compress(argv[2], argv[3]);
    } else if (command == "decompress") {
      tessaly::Files::Decompress(argv[2], argv[3]);
    } else {
      return Usage();
    }
  } catch (const tessaly::Error& e) {
    // The library's own failures carry the text meant for the user.
    std::fprintf(stderr, "tessaly-files: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaly-files: unexpected failure: %s\n", e.what());
    return 1;
  }
  return 0;
}
