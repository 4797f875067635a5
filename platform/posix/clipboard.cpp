#include "platform/clipboard.h"

namespace tessaly::platform {

bool CopyTextToClipboard(const std::string& /*text: no clipboard without a desktop toolkit*/) {
  return false;
}

}  // namespace tessaly::platform
