#pragma once

#include <ostream>

#include "library/widgets/pixel_geometry.h"

// Readable rectangles in GoogleTest's failure messages.
namespace tessaly {

inline void PrintTo(const PixelSize& s, std::ostream* os) {
  *os << s.width << " x " << s.height;
}

inline void PrintTo(const PixelPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}

}  // namespace tessaly
