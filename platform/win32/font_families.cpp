#include "platform/font_families.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tessaly::platform {

namespace {

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  reinterpret_cast<std::vector<std::string>*>(list)->push_back(win32::Narrow(font->lfFaceName));
  return 1;
}

}  // namespace

std::vector<std::string> InstalledFontFamilies() {
  const HDC screen = GetDC(nullptr);
  if (!screen) return {};
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::vector<std::string> families;
  EnumFontFamiliesExW(screen, &wanted, &AddFamily, reinterpret_cast<LPARAM>(&families), 0);
  ReleaseDC(nullptr, screen);
  return families;
}

}  // namespace tessaly::platform
