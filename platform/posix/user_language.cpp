#include "platform/user_language.h"

#include <cstdlib>

namespace tessaly::platform {

std::string UserLocaleName() {
  // The variables that choose the language of messages, strongest first.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace tessaly::platform
