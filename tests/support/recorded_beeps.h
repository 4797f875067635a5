#pragma once

#include <vector>

namespace tessaly::testing {

// The kinds of the beeps asked for, in order, once RecordBeep is Dialog's beep function.
inline std::vector<unsigned>& RecordedBeeps() {
  static std::vector<unsigned> beeps;
  return beeps;
}

inline void RecordBeep(unsigned kind) {
  RecordedBeeps().push_back(kind);
}

}  // namespace tessaly::testing
