#include "tests/support/system.h"

namespace tessaly::testing {

System ThisSystem() {
  return System::kPosix;
}

bool RunningUnderWine() {
  return false;
}

bool SetHiddenAttribute(const std::filesystem::path&) {
  return false;
}

}  // namespace tessaly::testing
