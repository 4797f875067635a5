#include "library/system/win_misc.h"

#include "base/errors.h"

namespace tessaly {

WinMisc WinMisc::Create() {
  throw Error(
      "WinMisc.Create - Cannot create an instance, class contains static functions only. "
      "Usage Example : sPath := WinMisc.WinFolder");
}

std::string WinMisc::Version() { return "1.1.2"; }

}  // namespace tessaly
