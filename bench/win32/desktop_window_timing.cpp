// Times the Windows desktop program against the Windows command-line program on the same folders,
// both started as new processes the way a player starts them:
//   start: the window's pane reads "READY TO RUN DEBUG TEST ..." / the command line on a save
//          folder without characters has ended;
//   run:   the window (--run) shows its verdict / the command line has ended.
// Usage: desktop_window_timing.exe <tessaly-debugger.exe> <tessaly-debugger-cli.exe> <viewer>
//        <save folder> [repeats]
// Prints each figure as the median of the repeats, in milliseconds, and the ratio.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/win32/control_ids.h"
#include "tests/support/win32/program_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessaly::testing::ControlText;
using tessaly::testing::ProgramWindow;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Whether the text's last line begins with `start`.
bool LastLineStartsWith(const std::string& text, const std::string& start) {
  const std::size_t end = text.rfind("\r\n");
  const std::size_t from = end == std::string::npos ? 0 : end + 2;
  return text.compare(from, start.size(), start) == 0;
}

// From the start of the window program to the pane's last line beginning with `last`.
double TimeWindow(const std::filesystem::path& exe, const std::wstring& args,
                  const std::string& last) {
  const auto start = Clock::now();
  ProgramWindow program(exe, args, std::filesystem::current_path());
  const HWND window = program.WaitForWindow(tessaly::app::kFDebugClass);
  if (!window) return -1;
  const HWND pane = GetDlgItem(window, tessaly::app::kIdPane);
  while (!LastLineStartsWith(ControlText(pane), last)) {
    if (Clock::now() - start > std::chrono::minutes(5)) return -1;
    Sleep(1);
  }
  const double ms = Ms(Clock::now() - start);
  program.CloseAndWait();
  return ms;
}

double TimeCli(const std::filesystem::path& exe, const std::wstring& args) {
  std::wstring commandLine = L"\"" + exe.wstring() + L"\" " + args;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  const HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  SetHandleInformation(nul, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process))
    return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  const double ms = Ms(Clock::now() - start);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(nul);
  return ms;
}

template <typename F>
double Median(int repeats, F&& measure) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) times.push_back(measure());
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::wstring Quoted(const std::wstring& s) {
  return L"\"" + s + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: desktop_window_timing <gui.exe> <cli.exe> <viewer> <saves> [repeats]\n");
    return 64;
  }
  const std::filesystem::path gui = argv[1], cli = argv[2];
  const std::wstring viewer = Quoted(argv[3]), saves = Quoted(argv[4]);
  const int repeats = argc > 5 ? std::max(1, _wtoi(argv[5])) : 5;
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / L"tessaly-no-saves";
  std::filesystem::create_directories(empty);

  const double guiStart = Median(repeats, [&] {
    return TimeWindow(gui, L"--viewer-dir " + viewer, "READY TO RUN DEBUG TEST ...");
  });
  const double cliStart = Median(repeats, [&] {
    return TimeCli(cli, L"--viewer-dir " + viewer + L" --save-dir " + Quoted(empty.wstring()));
  });
  const double guiRun = Median(repeats, [&] {
    return TimeWindow(gui, L"--viewer-dir " + viewer + L" --save-dir " + saves + L" --run",
                      "Tessaly.exe ");
  });
  const double cliRun = Median(
      repeats, [&] { return TimeCli(cli, L"--viewer-dir " + viewer + L" --save-dir " + saves); });
  std::printf("| | window | command line | ratio |\n|---|---|---|---|\n");
  std::printf("| start to ready | %.0f ms | %.0f ms | %.2f |\n", guiStart, cliStart,
              guiStart / cliStart);
  std::printf("| start and run | %.0f ms | %.0f ms | %.2f |\n", guiRun, cliRun, guiRun / cliRun);
  return 0;
}
