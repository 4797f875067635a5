#pragma once

#include <string>

namespace tessaly {

// System utilities: a class of static functions only. No instance can exist: the constructors
// are deleted, and `Create`, the one way to ask for an instance, always throws the refusal
// message. Texts are UTF-8. The groups below are implemented in their own source files
// (win_misc_<group>.cpp); the functions that work on the program's own forms and controls need
// the GUI and live with the widgets.
class WinMisc {
 public:
  WinMisc() = delete;
  WinMisc(const WinMisc&) = delete;
  WinMisc& operator=(const WinMisc&) = delete;

  // Always throws Error("WinMisc.Create - Cannot create an instance, ...").
  [[noreturn]] static WinMisc Create();

  static std::string Version();  // "1.1.2"

  // How a window is shown.
  enum TWinMiscState { wmsNotVisible, wmsNormal, wmsMinimized, wmsMaximized };

  // --- Process execution ---

  // --- Processes and windows ---

  // --- System and network information ---

  // --- Environment, settings and time conversions ---
};

}  // namespace tessaly
