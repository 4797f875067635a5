#include "platform/paths.h"

namespace tessaly::platform {

char PathDelimiter() {
  return '\\';
}

std::string SystemDriveRoot() {
  return "c:";
}

}  // namespace tessaly::platform
