#pragma once

namespace tessaly::platform {

// Windows: the session's screen-saver setting (SPI_GETSCREENSAVEACTIVE), changed without
// writing the user's profile; switching it off also closes a running screen saver. POSIX: where
// the session bus has the desktop's org.freedesktop.ScreenSaver service, switching off asks it
// to hold off (an inhibition this process keeps until switched on again or until it ends) and
// switching on gives that back; the service cannot be asked about inhibitions, so it reads as
// on unless this process holds one. Otherwise (no session bus, no such service, a call that
// fails) the X server's screen saver on the display DISPLAY names, reached through Xlib loaded
// at run time (enabled: a timeout above zero; switching on restores the server's default
// timeout, off also ends a running saver). With neither it reads as off and cannot be changed.
bool ScreenSaverEnabled();
void SetScreenSaverEnabled(bool enabled);

}  // namespace tessaly::platform
