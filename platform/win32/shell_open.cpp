#include "platform/shell_open.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/win32/system_message.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {
ShellOpenResult ShellOpen(const std::string& file, const std::string& parameters,
                          std::chrono::milliseconds /*wait: the shell answers at once*/) {
  const std::wstring wideFile = win32::Widen(file);
  const std::wstring wideParameters = win32::Widen(parameters);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wideFile.c_str(),
                    parameters.empty() ? nullptr : wideParameters.c_str(), nullptr, SW_SHOWNORMAL));
  if (result > 32) return {true, {}};
  return {false,
          win32::SystemMessage(static_cast<DWORD>(result), win32::MessageEnd::kWithoutLineEnd)};
}

}  // namespace tessaly::platform
