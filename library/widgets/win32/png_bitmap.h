#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "library/widgets/win32/win32_ui.h"

namespace tessaly::win32 {

using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiDeleter>;

// A PNG image as a 32-bit top-down bitmap with premultiplied alpha (what image lists and menu
// items draw with transparency), scaled to `side` x `side` pixels. Empty when the bytes do not
// decode. Decoded by the system's imaging codecs (WIC).
UniqueBitmap PngBitmap(std::string_view png, int side);

}  // namespace tessaly::win32
