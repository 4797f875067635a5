// Windows only: the desktop program started as a player starts it, and its window read from
// outside; its report is compared with the command-line program's on the same folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/win32/control_ids.h"
#include "library/widgets/win32/win32_ui.h"
#include "tests/support/demo_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/painted_text.h"
#include "tests/support/win32/program_window.h"

namespace tessaly::app {
namespace {

using tessaly::testing::ControlText;
using tessaly::testing::ProgramWindow;
using tessaly::testing::TempDir;
using tessaly::testing::WaitUntil;

const std::string kReady = "READY TO RUN DEBUG TEST ...";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The command-line program's standard output and exit code, run in `folder`.
struct CliRun {
  std::vector<std::string> lines;
  int code = -1;
};
CliRun RunCli(const std::filesystem::path& folder, const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 0);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const std::filesystem::path program = std::filesystem::absolute(TESSALY_CLI_EXE);
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  CliRun run;
  const bool started =
      CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                     nullptr, folder.c_str(), &startup, &process);
  CloseHandle(writeEnd);
  std::string out;
  char buffer[4096];
  DWORD got = 0;
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
    out.append(buffer, got);
  CloseHandle(readEnd);
  if (!started) return run;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.lines = Lines(out);
  run.code = static_cast<int>(code);
  return run;
}

// The main window's controls, found as a tool reading the window from outside would.
struct Controls {
  HWND main, pane, run, path, close, label;
  explicit Controls(HWND window)
      : main(window),
        pane(GetDlgItem(window, kIdPane)),
        run(GetDlgItem(GetDlgItem(window, kIdButtons), kIdRun)),
        path(GetDlgItem(GetDlgItem(window, kIdButtons), kIdPath)),
        close(GetDlgItem(GetDlgItem(window, kIdButtons), kIdClose)),
        label(GetDlgItem(GetDlgItem(window, kIdButtons), kIdSavePath)) {}
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    text.replace(at, from.size(), to), at += to.size();
  return text;
}

// Two copies of the demo, in folders of names of the same length: one for each program.
class DesktopProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    tessaly::testing::WriteDemo(dir_ / "gui");
    tessaly::testing::WriteDemo(dir_ / "cli");
  }
  std::filesystem::path Gui() const { return dir_ / "gui"; }
  std::filesystem::path Cli() const { return dir_ / "cli"; }
  // The pane's lines with the window's copy named as the command line's.
  std::vector<std::string> PaneLines(const Controls& c) const {
    return Lines(Replace(ControlText(c.pane), Gui().string(), Cli().string()));
  }
  TempDir dir_;
};

TEST_F(DesktopProgram, RunOnTheDemoShowsTheCommandLinesReport) {
  const CliRun cli = RunCli(Cli(), L"--viewer-dir viewer --save-dir saves");
  ASSERT_EQ(cli.code, 1) << "the demo holds characters with problems";
  // After a run the pane holds the run's report alone; the command line prints the start-up
  // lines before it.
  std::vector<std::string> report;
  for (const std::string& line : cli.lines) {
    if (line.rfind("Looking for character directories in ", 0) == 0) report.clear();
    report.push_back(line);
  }

  ProgramWindow program(TESSALY_DESKTOP_EXE, L"--viewer-dir viewer --save-dir saves --run", Gui());
  const HWND window = program.WaitForWindow(kFDebugClass);
  ASSERT_NE(window, nullptr) << "no window";
  const Controls c(window);
  ASSERT_TRUE(WaitUntil([&] {
    const auto lines = PaneLines(c);
    return !lines.empty() && lines.back() == report.back();
  })) << ControlText(c.pane);
  EXPECT_EQ(PaneLines(c), report);
  // For the comparison with the Linux program (a CTest case of its own): the demo's copy named
  // "<demo>", "/" for "\\", one line per line.
  {
    std::string pane = Replace(ControlText(c.pane), Gui().string(), "<demo>");
    pane = Replace(Replace(pane, "\\", "/"), "\r\n", "\n");
    WriteBytes(TESSALY_DESKTOP_REPORT, pane + "\n");
  }
  EXPECT_EQ(ControlText(c.label), (Gui() / "saves").string() + "\\");
  EXPECT_TRUE(IsWindowEnabled(c.run) && IsWindowEnabled(c.path) && IsWindowEnabled(c.close));

  // The log beside the viewer holds the same report as its one entry.
  std::string log = tessaly::testing::ReadFileBytes(Gui() / "viewer" / "TessalyDebug.log");
  ASSERT_GT(log.size(), 22u);
  EXPECT_EQ(log.substr(19, 3), " - ") << log;
  std::vector<std::string> logged = Lines(Replace(log.substr(22), Gui().string(), Cli().string()));
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back(), "") << "the entry ends the report's last line and then itself";
  logged.pop_back();
  EXPECT_EQ(logged, report);
  EXPECT_EQ(program.CloseAndWait(), 0);
}

// Start-up as players meet it: the same lines as the command line's start-up, and the working
// buttons disabled exactly when a check failed.
TEST_F(DesktopProgram, StartUpProblemsShowTheCommandLinesLines) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& viewer)> arrange;
    bool blocked;
  };
  const Case cases[] = {
      {"all well", [](const std::filesystem::path&) {}, false},
      {"missing INI (the save folder defaults)",
       [](const std::filesystem::path& v) { std::filesystem::remove(v / "Tessaly.ini"); }, false},
      {"missing Notes (made)",
       [](const std::filesystem::path& v) { std::filesystem::remove_all(v / "Notes"); }, false},
      {"log is a folder",
       [](const std::filesystem::path& v) {
         std::filesystem::create_directory(v / "TessalyDebug.log");
       },
       true},
      {"Notes is a file",
       [](const std::filesystem::path& v) {
         std::filesystem::remove_all(v / "Notes");
         WriteBytes(v / "Notes", "x");
       },
       true},
      {"INI is a folder",
       [](const std::filesystem::path& v) {
         std::filesystem::remove(v / "Tessaly.ini");
         std::filesystem::create_directory(v / "Tessaly.ini");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // fresh copies for each case
    c.arrange(Gui() / "viewer");
    c.arrange(Cli() / "viewer");
    const CliRun cli = RunCli(Cli(), L"--viewer-dir viewer --save-dir saves");
    ASSERT_FALSE(cli.lines.empty());
    EXPECT_EQ(cli.code == 2, c.blocked) << "the command line's verdict on the checks";
    std::vector<std::string> startUp;
    for (const std::string& line : cli.lines) {
      if (line.rfind("Looking for character directories in ", 0) == 0) break;
      startUp.push_back(line);
    }

    ProgramWindow program(TESSALY_DESKTOP_EXE, L"--viewer-dir viewer", Gui());
    const HWND window = program.WaitForWindow(kFDebugClass);
    ASSERT_NE(window, nullptr);
    const Controls controls(window);
    WaitUntil([&] { return PaneLines(controls).size() >= startUp.size(); });
    EXPECT_EQ(PaneLines(controls), startUp);
    EXPECT_EQ(IsWindowEnabled(controls.run), !c.blocked);
    EXPECT_EQ(IsWindowEnabled(controls.path), !c.blocked);
    EXPECT_TRUE(IsWindowEnabled(controls.close));
    EXPECT_EQ(program.CloseAndWait(), 0);
    std::filesystem::remove_all(Gui());
    std::filesystem::remove_all(Cli());
  }
}

// A save folder that does not exist: the run says so, as on the command line.
TEST_F(DesktopProgram, MissingSaveFolderIsReportedByTheRun) {
  const CliRun cli = RunCli(Cli(), L"--viewer-dir viewer --save-dir nowhere");
  ASSERT_GE(cli.lines.size(), 3u);
  const std::vector<std::string> report(cli.lines.end() - 3, cli.lines.end());
  EXPECT_EQ(report[1].rfind("There are NO valid Grim Dawn character directories in ", 0), 0u);

  ProgramWindow program(TESSALY_DESKTOP_EXE, L"--viewer-dir viewer --save-dir nowhere --run",
                        Gui());
  const HWND window = program.WaitForWindow(kFDebugClass);
  ASSERT_NE(window, nullptr);
  const Controls c(window);
  ASSERT_TRUE(WaitUntil([&] { return PaneLines(c) == report; })) << ControlText(c.pane);
}

// The 96-dpi design scaled by the screen's dots per inch: at 144 dpi (150 %) the client area is
// 1.5 times 849 x 578, and so are the controls.
TEST_F(DesktopProgram, LayoutScalesWithTheScreensDotsPerInch) {
  const auto setDpi = [](DWORD dpi) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi,
                    sizeof dpi);
  };
  setDpi(144);
  ProgramWindow program(TESSALY_DESKTOP_EXE, L"--viewer-dir viewer --save-dir saves", Gui());
  const HWND window = program.WaitForWindow(kFDebugClass);
  setDpi(96);
  ASSERT_NE(window, nullptr);
  // The manifest makes the program aware of each monitor's scaling (else the system would
  // stretch a 96-dpi window, and the sizes below would read the same).
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window)),
            DPI_AWARENESS_PER_MONITOR_AWARE);
  // Seen by a program that knows about scaling, sizes are the screen's own pixels.
  const DPI_AWARENESS_CONTEXT previous =
      SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  RECT client{};
  GetClientRect(window, &client);
  const HWND run = GetDlgItem(GetDlgItem(window, kIdButtons), kIdRun);
  RECT button{};
  GetClientRect(run, &button);
  SetThreadDpiAwarenessContext(previous);
  EXPECT_EQ(client.right, 1274);  // 849 * 1.5, rounded
  EXPECT_EQ(client.bottom, 867);
  EXPECT_EQ(button.right, 137);  // 91 * 1.5, rounded
  EXPECT_EQ(button.bottom, 45);
}

// Both folders named, as a Linux player starting the program under Wine names them: the window
// shows, its label painted whole as the system draws the text, and the run reports the folder
// (which holds no characters).
TEST_F(DesktopProgram, BothFoldersNamedShowTheSavePathWhole) {
  const std::wstring viewer = (Gui() / "viewer").wstring();
  ProgramWindow program(TESSALY_DESKTOP_EXE,
                        L"--viewer-dir \"" + viewer + L"\" --save-dir C:\\saves --run", Gui());
  const HWND window = program.WaitForWindow(kFDebugClass);
  ASSERT_NE(window, nullptr) << "no window";
  const Controls c(window);
  ASSERT_TRUE(WaitUntil([&] {
    const auto lines = PaneLines(c);
    return !lines.empty() && lines.back().rfind("Please check your ", 0) == 0;
  })) << ControlText(c.pane);
  EXPECT_EQ(ControlText(c.label), "C:\\saves\\");
  SetForegroundWindow(window);
  const win32::UniqueFont font = win32::DialogFont(96);
  const testing::PaintComparison painted = testing::WaitForPaintedText(
      c.label, L"C:\\saves\\", font.get(),
      {DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT),
       GetSysColor(COLOR_BTNFACE)});
  EXPECT_EQ(painted.differing, 0) << "of " << painted.width << " x " << painted.height;
  EXPECT_GE(painted.firstInk, 0) << "nothing painted";
  EXPECT_EQ(painted.lastInk, painted.expectedLastInk);
  EXPECT_LE(painted.textWidth, painted.width) << "the text fits the label";
  EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(DesktopProgram, BadUsageEndsWithStatus64BeforeAnyWindow) {
  ProgramWindow program(TESSALY_DESKTOP_EXE, L"--json", Gui());
  EXPECT_EQ(program.WaitForExit(), 64);
  EXPECT_FALSE(std::filesystem::exists(Gui() / "viewer" / "TessalyDebug.log"));
}

}  // namespace
}  // namespace tessaly::app
