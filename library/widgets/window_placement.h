#pragma once

#include <optional>

#include "library/widgets/pixel_geometry.h"

// Where the library's dialogs go, in plain screen rectangles; each toolkit supplies the frames and
// work areas and moves its window.
namespace tessaly {

// The top-left of a frame centred on a work area (halves truncated).
PixelPoint CentredOnArea(const PixelRect& area, PixelSize frame);

// The top-left of a frame centred over a window's rectangle: the window's centre is its left +
// width / 2 and top + height / 2, halves truncated. None when either centre coordinate is
// negative: a window hanging off the left or top of the screen is no place to centre on.
std::optional<PixelPoint> CentredOverWindow(const PixelRect& window, PixelSize frame);

// The dialogs' rule: over the given window where CentredOverWindow answers, otherwise (and with
// no window) centred on the work area.
PixelPoint DialogTopLeft(const std::optional<PixelRect>& window, const PixelRect& workArea,
                         PixelSize frame);

// A top-left moved just enough for the frame to lie inside the area. A frame larger than the area
// keeps its top-left corner, and so its title bar, on it.
PixelPoint KeptInsideArea(const PixelRect& area, PixelPoint topLeft, PixelSize frame);

// A window's own rule: its frame centred on the work area and lying inside it, made smaller
// where it is larger than the area, though never smaller than `minimum` (then its top-left
// corner stays on the area).
PixelRect CentredWithinArea(const PixelRect& area, PixelSize frame, PixelSize minimum);

}  // namespace tessaly
