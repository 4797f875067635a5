#pragma once

#include <exception>
#include <functional>
#include <string>

namespace tessaly::testing {

// The message of the error `call` raises, or "(no error)" when it returns.
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace tessaly::testing
