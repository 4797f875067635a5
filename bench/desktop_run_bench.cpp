// A validation run over 2,000 characters in the window against the same run in the command-line
// program's view, which prints each line as it comes. The window is to stay within twice the
// command line's time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <sstream>

#include "app/cli/console_view.h"
#include "app/desktop/qt/fdebug.h"
#include "app/session/debug_session.h"
#include "bench/bench_scale.h"
#include "bench/rounds.h"
#include "tests/support/demo_folder.h"
#include "tests/support/temp_dir.h"

namespace {

const int kCharacters = tessaly::bench::Scaled(2000);

struct Folders {
  tessaly::testing::TempDir dir;
  std::filesystem::path viewer = dir / "viewer";
  std::filesystem::path saves = dir / "saves";

  Folders() {
    std::filesystem::create_directories(viewer);
    tessaly::testing::WriteLargeSaveFolder(saves, kCharacters);
    dir.WriteFile("viewer/Tessaly.ini", "[PATHS]\r\nGD Save Path=" + saves.string() + "\r\n");
  }
  tessaly::app::SessionEnvironment Environment() const {
    return {viewer, "/opt/tessaly/tessaly-debugger"};
  }
};

const Folders& SharedFolders() {
  static const Folders folders;
  return folders;
}

void BM_WindowRun(benchmark::State& state) {
  tessaly::app::TFDebug window(SharedFolders().Environment());
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    window.btnRun->click();
    QApplication::processEvents();  // the paint the run leaves behind belongs to it
  }
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ConsoleRun(benchmark::State& state) {
  std::ostringstream out;
  tessaly::app::ConsoleView view(out, false);
  tessaly::app::DebugSession session(view, SharedFolders().Environment());
  session.FormShow();
  for (auto _ : state) {
    session.btnRunClick();
    out.str({});
  }
}
BENCHMARK(BM_ConsoleRun)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return tessaly::bench::RunInRounds(argc, argv);
}
