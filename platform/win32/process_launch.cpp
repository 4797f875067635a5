#include "platform/process_launch.h"

#include <windows.h>

#include <vector>

#include "platform/win32/system_message.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

// CreateProcessW may write into the command line: it gets a copy of its own.
std::vector<wchar_t> WritableCopy(const std::string& text) {
  const std::wstring wide = win32::Widen(text);
  std::vector<wchar_t> copy(wide.begin(), wide.end());
  copy.push_back(L'\0');
  return copy;
}

bool IsFolder(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The program a command line names, when the name has no folder part and `folder` holds it:
// CreateProcessW alone would look in this process's folder, not the child's. The parts are tried
// as CreateProcessW tries them: a quoted name whole, else each blank-ended start of the line,
// shortest first.
std::wstring ProgramInFolder(const std::wstring& line, const std::wstring& folder) {
  std::vector<std::wstring> names;
  if (!line.empty() && line[0] == L'"') {
    const std::size_t close = line.find(L'"', 1);
    names.push_back(line.substr(1, close == std::wstring::npos ? close : close - 1));
  } else {
    for (std::size_t blank = line.find_first_of(L" \t"); blank != std::wstring::npos;
         blank = line.find_first_of(L" \t", blank + 1)) {
      names.push_back(line.substr(0, blank));
    }
    names.push_back(line);
  }
  for (const std::wstring& name : names) {
    if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos) return {};
    std::wstring found(MAX_PATH, L'\0');
    for (;;) {
      const DWORD n = SearchPathW(folder.c_str(), name.c_str(), L".exe",
                                  static_cast<DWORD>(found.size()), found.data(), nullptr);
      if (n == 0) break;
      if (n < found.size()) {
        found.resize(n);
        const DWORD attributes = GetFileAttributesW(found.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
          return found;
        }
        break;
      }
      found.assign(n, L'\0');
    }
  }
  return {};
}

void CloseIfOpen(HANDLE& h) {
  if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  h = nullptr;
}

class PipeOutput : public ConsoleOutput {
 public:
  PipeOutput(PROCESS_INFORMATION process, HANDLE read) : process_(process), read_(read) {}
  ~PipeOutput() override {
    CloseIfOpen(process_.hProcess);
    CloseIfOpen(process_.hThread);
    CloseIfOpen(read_);
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      DWORD n = 0;
      // Fails with ERROR_BROKEN_PIPE once every holder of the write end has closed it.
      if (!ReadFile(read_, buffer, static_cast<DWORD>(size), &n, nullptr)) return 0;
      if (n > 0) return n;
    }
  }

 private:
  PROCESS_INFORMATION process_;
  HANDLE read_;
};

}  // namespace

LaunchResult LaunchProcess(const std::string& commandLine, const std::string& folder,
                           std::uint16_t showCommand, bool wait) {
  std::vector<wchar_t> line = WritableCopy(commandLine);
  // The child gets the folder directly: changing this process's current folder for the call
  // would race with every other thread.
  const std::wstring wideFolder = win32::Widen(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  PROCESS_INFORMATION process{};
  LaunchResult result;
  const bool inFolder = IsFolder(wideFolder);
  // Found in the child's folder first, as it would be with that folder made current.
  const std::wstring program =
      inFolder ? ProgramInFolder(std::wstring(line.data()), wideFolder) : std::wstring();
  if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                      TRUE, NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, nullptr,
                      inFolder ? wideFolder.c_str() : nullptr, &startup, &process)) {
    result.error = GetLastError();
    return result;
  }
  result.processId = process.dwProcessId;
  if (wait && WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0) {
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) result.exitCode = code;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

ConsoleStart StartConsoleCommand(const std::string& commandLine) {
  ConsoleStart start;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errWrite = nullptr;
  HANDLE inRead = nullptr, inWrite = nullptr;
  const HANDLE self = GetCurrentProcess();

  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) {
    start.failure = ConsoleFailure::kOutputPipe, start.error = static_cast<int>(GetLastError());
    return start;
  }
  DuplicateHandle(self, outWrite, self, &errWrite, 0, TRUE, DUPLICATE_SAME_ACCESS);
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) {
    start.failure = ConsoleFailure::kInputPipe, start.error = static_cast<int>(GetLastError());
    CloseIfOpen(outRead), CloseIfOpen(outWrite), CloseIfOpen(errWrite);
    return start;
  }
  // The parent's ends must not reach the child, or its output would never close.
  HANDLE parentRead = nullptr, parentWrite = nullptr;
  DuplicateHandle(self, outRead, self, &parentRead, 0, FALSE, DUPLICATE_SAME_ACCESS);
  DuplicateHandle(self, inWrite, self, &parentWrite, 0, FALSE, DUPLICATE_SAME_ACCESS);
  CloseIfOpen(outRead), CloseIfOpen(inWrite);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  startup.hStdInput = inRead;
  PROCESS_INFORMATION process{};
  std::vector<wchar_t> line = WritableCopy(commandLine);
  const BOOL started = CreateProcessW(nullptr, line.data(), &inherit, &inherit, TRUE,
                                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process);
  const DWORD error = GetLastError();
  CloseIfOpen(outWrite), CloseIfOpen(errWrite), CloseIfOpen(inRead);
  // The input stays empty: closing it at once means a command waiting for input sees its end.
  CloseIfOpen(parentWrite);
  if (!started) {
    CloseIfOpen(parentRead);
    start.failure = ConsoleFailure::kProcess, start.error = static_cast<int>(error);
    return start;
  }
  start.output = std::make_unique<PipeOutput>(process, parentRead);
  return start;
}

std::string SystemErrorText(int code) {
  return win32::SystemMessage(static_cast<DWORD>(code), win32::MessageEnd::kAsWritten);
}

}  // namespace tessaly::platform
