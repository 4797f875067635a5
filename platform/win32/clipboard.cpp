#include "platform/clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/wide.h"

namespace tessaly::platform {

bool CopyTextToClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  const std::wstring wide = win32::Widen(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  bool set = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = GlobalLock(memory)) {
      std::memcpy(p, wide.c_str(), bytes);
      GlobalUnlock(memory);
      set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    // The clipboard owns the memory once it took it.
    if (!set) GlobalFree(memory);
  }
  CloseClipboard();
  return set;
}

}  // namespace tessaly::platform
