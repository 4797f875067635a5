#pragma once

#include <functional>
#include <string>
#include <string_view>

// How a folder path too wide for its label is shortened, the same for every toolkit: the toolkit
// measures text in its font, this rule decides what is shown.
namespace tessaly::app {

// The width in pixels of a UTF-8 text as it would be drawn.
using TextWidth = std::function<int(std::string_view text)>;

// The path as it fits into `width` pixels. A path that fits stays whole. Otherwise folders are
// left out from its middle, where they tell least, and "..." stands for them: the first folder
// (the drive or the root) and as many of the last ones as fit are kept, at folder boundaries
// ("C:\Users\...\Grim Dawn\save\"). When not even the first and the last folder fit, characters
// are left out of the middle instead. Either delimiter counts; "..." is followed by the one the
// path uses.
std::string ElidePathMiddle(const std::string& path, int width, const TextWidth& measure);

}  // namespace tessaly::app
