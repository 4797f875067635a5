#pragma once

#include <optional>
#include <string>

namespace tessaly::testing {

// Sets (or, with no value, removes) a variable of this process's environment, the one getenv reads.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// Sets a variable for the life of the object and restores its former state afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tessaly::testing
