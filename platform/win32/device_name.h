#pragma once

#include <array>
#include <cwctype>
#include <filesystem>
#include <string>

namespace tessaly::platform::win32 {

// Whether the path names a device rather than a file: "\\.\" paths, and the reserved names (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9) that reach a device in any folder and with any extension. Such a
// path is refused before it is opened: a read or write could wait for ever, and an open may fail
// with an error that says nothing about the cause.
inline bool NamesDevice(const std::filesystem::path& path) {
  const std::wstring text = path.wstring();
  if (text.rfind(L"\\\\.\\", 0) == 0) return true;
  std::wstring stem = path.filename().wstring();
  stem = stem.substr(0, stem.find(L'.'));
  while (!stem.empty() && (stem.back() == L' ' || stem.back() == L':')) stem.pop_back();
  for (auto& c : stem) c = static_cast<wchar_t>(std::towupper(c));
  static const std::array<const wchar_t*, 4> kPlain = {L"CON", L"PRN", L"AUX", L"NUL"};
  for (const wchar_t* name : kPlain) {
    if (stem == name) return true;
  }
  return stem.size() == 4 && (stem.rfind(L"COM", 0) == 0 || stem.rfind(L"LPT", 0) == 0) &&
         stem[3] >= L'1' && stem[3] <= L'9';
}

}  // namespace tessaly::platform::win32
