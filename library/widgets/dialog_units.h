#pragma once

namespace tessaly {

// number * numerator / denominator, rounded to the nearest whole number (halves away from 0);
// -1 for a denominator of 0, as the Windows function of that name answers.
int MulDiv(int number, int numerator, int denominator);

// Layout measures that scale with a font: x is the average width of the 52 letters A-Z and a-z
// (whole pixels), y their height. A horizontal unit is a quarter of x, a vertical one an eighth
// of y. Each toolkit measures x and y of its font (AverageCharSize in its backend).
struct DialogUnits {
  int x = 0;
  int y = 0;
  int Horizontal(int units) const { return MulDiv(units, x, 4); }
  int Vertical(int units) const { return MulDiv(units, y, 8); }
};

// The letters whose average width gives x.
inline constexpr char kAverageWidthLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace tessaly
