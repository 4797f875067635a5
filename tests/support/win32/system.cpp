#include "tests/support/system.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tessaly::testing {

System ThisSystem() {
  return System::kWindows;
}

bool RunningUnderWine() {
  // Wine's ntdll exports its version; Windows' does not.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool SetHiddenAttribute(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

int ThreadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

bool LocalhostNamedWithoutNetwork() {
  return true;
}

}  // namespace tessaly::testing

namespace tessaly::testing {
namespace {

struct Boxes {
  std::vector<HWND> seen;
  std::string shown;
};

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

// Reads and closes this process's message boxes not seen before.
BOOL CALLBACK CloseBox(HWND window, LPARAM state) {
  auto& boxes = *reinterpret_cast<Boxes*>(state);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (process != GetCurrentProcessId() || std::wstring(name) != L"#32770" ||
      !IsWindowVisible(window)) {
    return TRUE;
  }
  for (HWND seen : boxes.seen) {
    if (seen == window) return TRUE;
  }
  boxes.seen.push_back(window);
  // The message's static control has the identifier 0xFFFF in the system's message box.
  boxes.shown += Narrow(TextOf(window)) + ": " + Narrow(TextOf(GetDlgItem(window, 0xFFFF))) + "\n";
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

}  // namespace

std::string ShownBySystem(const std::function<void()>& call) {
  Boxes boxes;
  std::atomic<bool> done = false;
  std::thread closer([&] {
    while (!done) {
      EnumWindows(&CloseBox, reinterpret_cast<LPARAM>(&boxes));
      Sleep(10);
    }
  });
  call();
  done = true;
  closer.join();
  return boxes.shown;
}

}  // namespace tessaly::testing
