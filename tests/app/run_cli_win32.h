#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace tessaly::testing {

// Runs the command-line program (TESSALY_CLI_EXE) in `folder` with a UTF-16 command line, as
// Windows starts programs; returns its exit code, or -1 when it cannot start.
// With `output`, its standard output goes into that file.
inline int RunProgramIn(const std::filesystem::path& folder, const std::wstring& arguments,
                        const std::filesystem::path& output = {}) {
  const std::filesystem::path program = std::filesystem::absolute(TESSALY_CLI_EXE);
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE out = INVALID_HANDLE_VALUE;
  if (!output.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return -1;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  }
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, !output.empty(),
                     CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &process);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (!started) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace tessaly::testing
