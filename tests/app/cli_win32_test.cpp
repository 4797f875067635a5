// The Windows program started the way Windows starts programs: with a UTF-16 command line, which
// argv (in the ANSI code page) cannot carry whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

// Runs the program in `folder` with the given arguments; returns its exit code, or -1.
int RunProgramIn(const std::filesystem::path& folder, const std::wstring& arguments) {
  const std::filesystem::path program = std::filesystem::absolute(TESSALY_CLI_EXE);
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &process)) {
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

TEST(CliWindows, FolderNamesOutsideTheAnsiCodePageReachTheProgram) {
  testing::TempDir dir;
  // Greek and Cyrillic: no ANSI code page holds both.
  const std::wstring viewer = L"viewer-\u0398\u03AD\u03BC\u03B1-\u041F\u0430\u043F\u043A\u0430";
  std::filesystem::create_directory(dir.Path() / viewer);
  // 1: the checks passed in that folder, and the missing save folder holds no characters.
  EXPECT_EQ(RunProgramIn(dir.Path(), L"--viewer-dir \"" + viewer + L"\" --save-dir saves"), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / viewer / L"TessalyDebug.log"));
}

}  // namespace
}  // namespace tessaly::app
