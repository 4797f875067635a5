#include <stdlib.h>

#include "tests/support/environment.h"

namespace tessaly::testing {

// An empty value removes the variable here: the C runtime's environment holds no empty values.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  _putenv_s(name.c_str(), value ? value->c_str() : "");
}

}  // namespace tessaly::testing
