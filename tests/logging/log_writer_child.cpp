// Started by the shared-log test: `log_writer_child FOLDER ID LINES` writes LINES lines
// ("child ID line N") through a writer whose log is FOLDER/TessalyDebug.log and which archives
// before every line (MaxLogSizeKB 0). Before each archive step it copies the log under
// FOLDER/snapshots, so that no generation is lost to the one archive the writer keeps, and then
// dawdles, as a slow disk would, while the archive step is half done. At the end it writes the
// numbers of the lines the writer took (no write failure) to FOLDER/acked-ID, one a line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "library/logging/log_writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  const fs::path folder = argv[1];
  const std::string id = argv[2];
  const int lines = std::atoi(argv[3]);

  tessaly::TLogWriter::Environment env;
  env.exePath = folder / "TessalyDebug";
  env.eventLog = [&](const tessaly::TLogWriter::EventLogEntry& e) {
    std::fprintf(stderr, "child %s: %s\n", id.c_str(), e.entry.c_str());
    return true;
  };
  tessaly::TLogWriter writer(env);
  writer.SetLogName("TessalyDebug");
  writer.SetMaxLogSizeKB(0);
  int snapshots = 0;
  writer.SetBeforeLogArchive([&](const std::string& log, const std::string&) {
    std::error_code ec;
    fs::copy_file(log, folder / "snapshots" / (id + "-" + std::to_string(++snapshots)), ec);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });

  std::string acked;
  for (int n = 0; n < lines; ++n) {
    writer.Write("child " + id + " line " + std::to_string(n));
    if (!writer.LastWriteFailure()) acked += std::to_string(n) + "\n";
  }
  std::ofstream(folder / ("acked-" + id), std::ios::binary) << acked;
  return 0;
}
