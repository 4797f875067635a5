#include "platform/user_language.h"

#include "platform/win32/wide.h"

namespace tessaly::platform {

std::string UserLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const int n = LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                                 LOCALE_NAME_MAX_LENGTH, 0);
  return n > 1 ? win32::Narrow(std::wstring_view(name, static_cast<size_t>(n - 1))) : std::string();
}

}  // namespace tessaly::platform
