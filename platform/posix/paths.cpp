#include "platform/paths.h"

namespace tessaly::platform {

char PathDelimiter() {
  return '/';
}

std::string SystemDriveRoot() {
  return "/";
}

}  // namespace tessaly::platform
