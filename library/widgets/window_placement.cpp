#include "library/widgets/window_placement.h"

#include <algorithm>

namespace tessaly {

PixelPoint CentredOnArea(const PixelRect& area, PixelSize frame) {
  return {area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2};
}

std::optional<PixelPoint> CentredOverWindow(const PixelRect& window, PixelSize frame) {
  const int x = window.x + window.width / 2;
  const int y = window.y + window.height / 2;
  if (x < 0 || y < 0) return std::nullopt;
  return PixelPoint{x - frame.width / 2, y - frame.height / 2};
}

PixelPoint DialogTopLeft(const std::optional<PixelRect>& window, const PixelRect& workArea,
                         PixelSize frame) {
  if (window) {
    if (const auto over = CentredOverWindow(*window, frame)) return *over;
  }
  return CentredOnArea(workArea, frame);
}

PixelPoint KeptInsideArea(const PixelRect& area, PixelPoint topLeft, PixelSize frame) {
  // max after min: when the frame is larger than the area the left and top edges win.
  return {std::max(area.x, std::min(topLeft.x, area.Right() - frame.width)),
          std::max(area.y, std::min(topLeft.y, area.Bottom() - frame.height))};
}

PixelRect CentredWithinArea(const PixelRect& area, PixelSize frame, PixelSize minimum) {
  const PixelSize fitted{std::max(minimum.width, std::min(frame.width, area.width)),
                         std::max(minimum.height, std::min(frame.height, area.height))};
  const PixelPoint at = KeptInsideArea(area, CentredOnArea(area, fitted), fitted);
  return {at.x, at.y, fitted.width, fitted.height};
}

}  // namespace tessaly
