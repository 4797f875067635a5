#include "library/widgets/dialog_units.h"

#include <cmath>

namespace tessaly {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const double exact = static_cast<double>(number) * numerator / denominator;
  return static_cast<int>(std::lround(exact));
}

}  // namespace tessaly
