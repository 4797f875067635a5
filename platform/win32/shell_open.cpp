#include "platform/shell_open.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

std::string SystemMessage(DWORD code) {
  wchar_t buffer[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n')) --n;
  return win32::Narrow(std::wstring_view(buffer, n));
}

}  // namespace

ShellOpenResult ShellOpen(const std::string& file, const std::string& parameters,
                          std::chrono::milliseconds /*wait: the shell answers at once*/) {
  const std::wstring wideFile = win32::Widen(file);
  const std::wstring wideParameters = win32::Widen(parameters);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wideFile.c_str(),
                    parameters.empty() ? nullptr : wideParameters.c_str(), nullptr, SW_SHOWNORMAL));
  if (result > 32) return {true, {}};
  return {false, SystemMessage(static_cast<DWORD>(result))};
}

}  // namespace tessaly::platform
