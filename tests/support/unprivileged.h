#pragma once

#include <functional>

namespace tessaly::testing {

// Runs `step` in a forked child that, when this process is root, first drops to the unprivileged
// user and group 65534, so a permission check makes its point under CI's root too. Returns the
// step's result (0..255), or -1 when the child could not run it. Files the step touches must be
// reachable for that user.
int RunUnprivileged(const std::function<int()>& step);

}  // namespace tessaly::testing
