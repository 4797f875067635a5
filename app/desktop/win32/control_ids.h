#pragma once

// The main window's control identifiers. Besides the window itself, programs that look at the
// window from outside (the tests) find its controls by them.
namespace tessaly::app {

inline constexpr wchar_t kFDebugClass[] = L"TFDebug";
inline constexpr int kIdStatusBar = 100;
inline constexpr int kIdButtons = 101;
inline constexpr int kIdSavePath = 102;
inline constexpr int kIdClose = 103;
inline constexpr int kIdRun = 104;
inline constexpr int kIdPath = 105;
inline constexpr int kIdPane = 106;

}  // namespace tessaly::app
