#pragma once

// The toolkit's window, as the library's dialogs take it to place themselves over a window of the
// program: a Qt widget on Linux, a native window handle on Windows. The one place that chooses.
#if defined(_WIN32)
struct HWND__;
namespace tessaly {
using TWindowHandle = HWND__*;
}
#else
class QWidget;
namespace tessaly {
using TWindowHandle = QWidget*;
}
#endif
