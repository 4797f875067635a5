#pragma once

// The desktop's screen-saver service: org.freedesktop.ScreenSaver on the session bus that
// DBUS_SESSION_BUS_ADDRESS names (a bus is never started for it). An inhibition lasts while the
// connection that asked for it is open, so the connection is kept until it is given back or the
// process ends. The interface has no standard way to ask which inhibitions exist: all that is
// known is whether this process holds one.
namespace tessaly::platform::posix {

// True when the session bus has an owner for the service (or this process holds an inhibition).
bool DesktopScreenSaverPresent();

// True once this process holds an inhibition: asked for now, or already held (never twice).
// False when there is no service or the call failed; nothing is held then.
bool InhibitDesktopScreenSaver();

bool HoldsDesktopScreenSaverInhibition();

// Gives back this process's inhibition; false when it holds none.
bool ReleaseDesktopScreenSaver();

}  // namespace tessaly::platform::posix
