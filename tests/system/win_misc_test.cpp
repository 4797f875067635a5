#include "library/system/win_misc.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "tests/support/error_of.h"

namespace tessaly {
namespace {

using testing::ErrorOf;

TEST(WinMisc, NoInstanceCanBeMade) {
  static_assert(!std::is_default_constructible_v<WinMisc>);
  static_assert(!std::is_copy_constructible_v<WinMisc>);
  EXPECT_EQ(ErrorOf([] { WinMisc::Create(); }),
            "WinMisc.Create - Cannot create an instance, class contains static functions only. "
            "Usage Example : sPath := WinMisc.WinFolder");
  EXPECT_EQ(WinMisc::Version(), "1.1.2");
}

}  // namespace
}  // namespace tessaly
