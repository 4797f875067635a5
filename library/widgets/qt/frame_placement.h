#pragma once

#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace tessaly {

// Where a window's frame goes, given the frame's outer size.
using FramePosition = std::function<QPoint(QSize frameSize)>;

// Places a top-level window, before it is shown, by its frame (the outer rectangle with the title
// bar and borders), the way the library's windows measure their positions. The frame is kept
// inside the work area of the screen it lands on. Until the window system has framed the window
// its frame size is estimated; once the real size is known the window is placed again.
void PlaceFrame(QWidget* window, FramePosition where);

// Sizes a top-level window's client area to `client` and places it centred on the primary
// screen's work area, as PlaceFrame does; where the frame would be larger than the work area the
// client area is made smaller, though never smaller than `minimum`.
void PlaceFrameWithinWorkArea(QWidget* window, QSize client, QSize minimum);

// The frame's top-left for a frame centred on the primary screen's work area.
QPoint CentredOnScreen(QSize frameSize);

// The library's dialogs' rule: centred over the given window when that window's centre (its
// left + width / 2, top + height / 2) lies on the screen's positive side; otherwise, and without
// a window, centred on the screen.
FramePosition CentredOver(const QWidget* window);

}  // namespace tessaly
