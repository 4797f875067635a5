#pragma once

#include <QFont>
#include <QString>

namespace tessaly {

// The font a window was designed with, given as a family and a character height in pixels at
// 96 dots per inch. Where the family is not installed, the desktop's own font of the same kind
// (sans or fixed-pitch) takes its place at the same size; the size is kept in points so that it
// scales with the screen.
QFont DesignFont(const QString& family, int pixelHeightAt96Dpi, bool fixedPitch);

}  // namespace tessaly
