#include "tests/support/child_process.h"

#include <windows.h>

#include <stdexcept>

namespace tessaly::testing {

namespace {

// Quotes one argument the way the C runtime splits a command line.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments) {
  std::wstring commandLine = Quoted(program.wstring());
  for (const auto& argument : arguments)
    commandLine += L" " + Quoted(std::filesystem::path(argument).wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info))
    throw std::runtime_error("cannot start " + program.string());
  CloseHandle(info.hThread);
  handle_ = info.hProcess;
  pid_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  Kill();
}

void ChildProcess::Wait() {
  if (done_) return;
  done_ = true;
  WaitForSingleObject(handle_, INFINITE);
  CloseHandle(handle_);
}

void ChildProcess::Kill() {
  if (done_) return;
  TerminateProcess(handle_, 1);
  Wait();
}

void ChildProcess::Release() {
  if (done_) return;
  done_ = true;
  CloseHandle(handle_);
}

}  // namespace tessaly::testing
