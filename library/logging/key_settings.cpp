#include "library/logging/key_settings.h"

#include <cstdlib>

namespace tessaly::keys {
namespace {

std::string FromEnvironment(const char* variable, std::string_view builtIn) {
  const char* value = std::getenv(variable);
  // An empty key cannot serve: the cipher needs at least one key character.
  if (value == nullptr || *value == '\0') return std::string(builtIn);
  return value;
}

}  // namespace

std::string LogWriterDefaultKey() {
  return FromEnvironment(kLogKeyVariable, kBuiltInLogKey);
}

std::string CipherDefaultKey() {
  return FromEnvironment(kCipherKeyVariable, kBuiltInCipherKey);
}

}  // namespace tessaly::keys
