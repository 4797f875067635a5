#pragma once

#include "library/widgets/dialog_units.h"

class QFont;

namespace tessaly {

DialogUnits AverageCharSize(const QFont& font);

}  // namespace tessaly
