#include "tests/support/system.h"

namespace tessaly::testing {

System ThisSystem() {
  return System::kWindows;
}

}  // namespace tessaly::testing
