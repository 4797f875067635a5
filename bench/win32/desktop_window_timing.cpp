// Times the Windows desktop program against the Windows command-line program on the same folders,
// both started as new processes the way a player starts them, one after the other in each repeat:
//   start: the window's pane reads "READY TO RUN DEBUG TEST ..." / the command line on a save
//          folder without characters has ended;
//   run:   the window (--run) shows its verdict / the command line has ended, for each save
//          folder given.
// Usage: desktop_window_timing.exe <tessaly-debugger.exe> <tessaly-debugger-cli.exe> <viewer>
//        <repeats> <save folder>...
// Prints a Markdown table: each figure the median of the repeats, in milliseconds, the ratio and
// whether it meets the goal (the window within 1.5 times the command line's time).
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

constexpr double kGoal = 1.5;

// The pane's last line, read from outside without copying the whole report each time (which
// would slow the window being timed).
std::string LastLine(HWND pane) {
  const auto count = SendMessageW(pane, EM_GETLINECOUNT, 0, 0);
  std::wstring line(4096, L'\0');
  *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(line.size());
  const auto length = SendMessageW(pane, EM_GETLINE, static_cast<WPARAM>(count - 1),
                                   reinterpret_cast<LPARAM>(line.data()));
  line.resize(static_cast<std::size_t>(length));
  std::string narrow;
  for (wchar_t c : line) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// From the start of the window program to the pane's last line beginning with `last`.
double TimeWindow(const std::filesystem::path& exe, const std::wstring& args,
                  const std::string& last) {
  const auto start = Clock::now();
  ProgramWindow program(exe, args, std::filesystem::current_path());
  // Looked for as often as the pane is read, so the window's figure carries no wait of its own.
  const HWND window = program.WaitForWindow(tessaly::app::kFDebugClass, std::chrono::minutes(5),
                                            std::chrono::milliseconds(1));
  if (!window) {
    std::fprintf(stderr, "no window\n");
    return -1;
  }
  const HWND pane = GetDlgItem(window, tessaly::app::kIdPane);
  // The last line is read only when the count of lines has changed: the pane fills in few
  // steps, and each read is a message the window must answer.
  LRESULT lines = -1;
  while (true) {
    const LRESULT now = SendMessageW(pane, EM_GETLINECOUNT, 0, 0);
    if (now != lines) {
      lines = now;
      if (LastLine(pane).rfind(last, 0) == 0) break;
    }
    if (!IsWindow(window)) {
      std::fprintf(stderr, "the window closed before its pane read \"%s\"\n", last.c_str());
      return -1;
    }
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
  // Into a file, as a player keeps the report: Wine writes to its NUL device so slowly (about a
  // millisecond a line) that the command line would look several times slower than it is.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / L"tessaly-cli-out.txt";
  const HANDLE output = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, 0, nullptr);
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  startup.hStdOutput = startup.hStdError = output;
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process))
    return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  const double ms = Ms(Clock::now() - start);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(output);
  return ms;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The window and the command line in turns, so that both meet the machine in the same state.
template <typename Window, typename CommandLine>
void Row(const char* what, int repeats, Window&& window, CommandLine&& commandLine) {
  std::vector<double> gui, cli;
  for (int i = 0; i < repeats; ++i) {
    gui.push_back(window());
    cli.push_back(commandLine());
  }
  const double g = Median(gui), c = Median(cli), ratio = g / c;
  std::printf("| %s | %.0f ms | %.0f ms | %.2f | at most %.1f: %s |\n", what, g, c, ratio, kGoal,
              g > 0 && ratio <= kGoal ? "met" : "NOT MET");
  std::fflush(stdout);
}

std::wstring Quoted(const std::wstring& s) {
  return L"\"" + s + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: desktop_window_timing <gui.exe> <cli.exe> <viewer> <repeats> "
                         "<save folder>...\n");
    return 64;
  }
  const std::filesystem::path gui = argv[1], cli = argv[2];
  const std::wstring viewer = Quoted(argv[3]);
  const int repeats = std::max(1, _wtoi(argv[4]));
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / L"tessaly-no-saves";
  std::filesystem::create_directories(empty);

  std::printf("| to the verdict on screen | window | command line | ratio | goal |\n"
              "|---|---|---|---|---|\n");
  Row(
      "start to ready", repeats,
      [&] { return TimeWindow(gui, L"--viewer-dir " + viewer, "READY TO RUN DEBUG TEST ..."); },
      [&] {
        return TimeCli(cli, L"--viewer-dir " + viewer + L" --save-dir " + Quoted(empty.wstring()));
      });
  for (int i = 5; i < argc; ++i) {
    const std::wstring saves = Quoted(argv[i]);
    std::size_t characters = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(argv[i]) / L"main"))
      characters += entry.is_directory();
    const std::string what = "start and run, " + std::to_string(characters) + " characters";
    Row(
        what.c_str(), repeats,
        [&] {
          return TimeWindow(gui, L"--viewer-dir " + viewer + L" --save-dir " + saves + L" --run",
                            "Tessaly.exe ");
        },
        [&] { return TimeCli(cli, L"--viewer-dir " + viewer + L" --save-dir " + saves); });
  }
  return 0;
}
