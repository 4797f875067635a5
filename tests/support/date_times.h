#pragma once

#include "library/conversion/date_time.h"

namespace tessaly::testing {

// A moment written out: year, month, day, then the time of day.
inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int millisecond = 0) {
  return EncodeDateTime({{year, month, day}, {hour, minute, second, millisecond}});
}

}  // namespace tessaly::testing
