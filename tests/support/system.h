#pragma once

namespace tessaly::testing {

enum class System { kPosix, kWindows };

// The system the tests were built for (the build picks the implementation).
System ThisSystem();

// One expected value per system, side by side in a test's table; Here() is the one that applies.
template <typename T>
struct PerSystem {
  T posix;
  T windows;
  const T& Here() const { return ThisSystem() == System::kWindows ? windows : posix; }
};

}  // namespace tessaly::testing
