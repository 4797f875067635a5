#include "tests/support/system.h"

namespace tessaly::testing {

System ThisSystem() {
  return System::kPosix;
}

}  // namespace tessaly::testing
