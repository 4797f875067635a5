#include "tests/support/system.h"

namespace tessaly::testing {

System ThisSystem() {
  return System::kPosix;
}

}  // namespace tessaly::testing

namespace tessaly::testing {

bool RunningUnderWine() {
  return false;
}

}  // namespace tessaly::testing
