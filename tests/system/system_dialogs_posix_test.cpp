// Without a toolkit the messages go to standard error.
#include "tests/system/system_dialog_cases.h"

namespace tessaly {
namespace {

TEST(SystemDialogs, WithoutInstalledDialogsStandardErrorTakesTheMessage) {
  testing::CheckTheSystemShowsWhatNoDialogWould();
}

}  // namespace
}  // namespace tessaly
