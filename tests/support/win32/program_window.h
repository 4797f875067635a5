#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace tessaly::testing {

// A window program started for a test, looked at from outside as a person would see it: its
// top-level window, its controls' texts and states. The destructor closes the window as the user
// would and ends the program if it does not go, so no test leaves one behind.
class ProgramWindow {
 public:
  // Starts `program` with the (already quoted) arguments in `folder`; throws when it cannot.
  ProgramWindow(const std::filesystem::path& program, const std::wstring& arguments,
                const std::filesystem::path& folder);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // The program's visible top-level window of the given class, once it shows; nullptr when it
  // does not show in time or the program ends first. Looked for every `poll`.
  HWND WaitForWindow(const wchar_t* windowClass,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30),
                     std::chrono::milliseconds poll = std::chrono::milliseconds(50));
  // Closes the main window (as its close box does) and waits for the program's exit code; -1
  // when it had to be ended.
  int CloseAndWait(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // The exit code once the program ended by itself within the time; -1 otherwise.
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  DWORD Id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// A control's text as UTF-8, read with WM_GETTEXT (which crosses process boundaries).
std::string ControlText(HWND control);

// Polls `done` every `poll` until it holds or the time is up; its last answer.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30),
               std::chrono::milliseconds poll = std::chrono::milliseconds(50));

// A top-level window of process `processId` with the given class name, visible or not; nullptr
// when there is none.
HWND FindProcessWindow(DWORD processId, const wchar_t* windowClass);

}  // namespace tessaly::testing
