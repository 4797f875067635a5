// The system's message boxes, read and closed from a second thread; the program runs on a screen
// of its own, without which Wine shows no window.
#include "tests/system/system_dialog_cases.h"

namespace tessaly {
namespace {

TEST(SystemDialogs, WithoutInstalledDialogsAMessageBoxShowsTheMessage) {
  testing::CheckTheSystemShowsWhatNoDialogWould();
}

}  // namespace
}  // namespace tessaly
