#include "platform/win32/system_message.h"

#include <cwctype>

#include "platform/win32/wide.h"

namespace tessaly::platform::win32 {

namespace {

bool Trimmed(wchar_t c, MessageEnd end) {
  switch (end) {
    case MessageEnd::kAsWritten:
      return false;
    case MessageEnd::kWithoutLineEnd:
      return c == L'\r' || c == L'\n';
    case MessageEnd::kWithoutSpaces:
      return c == L'\r' || c == L'\n' || c == L' ';
    case MessageEnd::kWithoutFullStop:
      return iswspace(c) != 0 || c == L'.';
  }
  return false;
}

}  // namespace

std::string SystemMessage(DWORD code, MessageEnd end) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", buffer != nullptr ? length : 0);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && Trimmed(text.back(), end)) text.pop_back();
  return Narrow(text);
}

}  // namespace tessaly::platform::win32
