#pragma once

namespace tessaly {

// The part of InstallDesktopServices that each toolkit's backend does its own way: message
// processing, the clipboard where the toolkit has it, and the screen's pixels per inch.
void InstallToolkitServices();

}  // namespace tessaly
