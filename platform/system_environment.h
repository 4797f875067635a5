#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// The machine-wide environment variables, as stored: on Windows the values of the local
// machine's "SYSTEM\CurrentControlSet\Control\Session Manager\Environment" key, on POSIX the
// NAME=value lines of /etc/environment (under SystemRoot()): blank lines and "#" comments are
// skipped, an "export " before the name is allowed, one pair of enclosing quotes is removed, and
// a name defined twice keeps its first place and its last value.

// The variables' names in stored order; empty when there is no store.
std::vector<std::string> SystemEnvironmentNames();
// A variable's stored value, unexpanded; nullopt when it or the store does not exist. Throws
// Error for a registry value that is not text.
std::optional<std::string> SystemEnvironmentValue(const std::string& name);

// Expands references to this process's environment: %NAME% (Windows' own expansion there), and
// on POSIX also $NAME and ${NAME}. A reference to an undefined variable stays as written.
std::string ExpandEnvironmentReferences(const std::string& text);

}  // namespace tessaly::platform
