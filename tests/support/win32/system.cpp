#include "tests/support/system.h"

#include <windows.h>

namespace tessaly::testing {

System ThisSystem() {
  return System::kWindows;
}

bool RunningUnderWine() {
  // Wine's ntdll exports its version; Windows' does not.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace tessaly::testing
