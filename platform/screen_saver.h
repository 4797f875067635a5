#pragma once

namespace tessaly::platform {

// Windows: the session's screen-saver setting (SPI_GETSCREENSAVEACTIVE), changed without
// writing the user's profile; switching it off also closes a running screen saver. POSIX: the
// X server's screen saver on the display DISPLAY names, reached through Xlib loaded at run time
// (enabled: a timeout above zero; switching on restores the server's default timeout, off also
// ends a running saver). Without an X display it reads as off and cannot be changed.
bool ScreenSaverEnabled();
void SetScreenSaverEnabled(bool enabled);

}  // namespace tessaly::platform
