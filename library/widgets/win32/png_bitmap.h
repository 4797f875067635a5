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

// Redraws such a bitmap in two colours, keeping its transparency: its light parts (a page, the
// glass of a lens) in `paper`, the rest, its lines, in `ink`. A picture in colours of its own
// can vanish in a scheme, as dark lines do on the black of a high-contrast one.
void PaintInTwoColours(HBITMAP picture, COLORREF ink, COLORREF paper);

}  // namespace tessaly::win32
