#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::testing {

// Keeps a test's file type associations away from the user's real ones. On POSIX the XDG folders
// (user data and configuration, system data and configuration) point into a temporary folder
// for the object's life; on Windows the registry keys of the given extensions and of the file
// types they name are removed before and after.
class AssociationSandbox {
 public:
  explicit AssociationSandbox(std::vector<std::string> extensions);
  ~AssociationSandbox();
  AssociationSandbox(const AssociationSandbox&) = delete;
  AssociationSandbox& operator=(const AssociationSandbox&) = delete;

  // Registers, as the system would have it installed, the extension as naming `type`, described
  // by `description` (none when empty). Without `typeKnown` the type itself is not registered.
  // The extension must be one of the sandbox's. On Windows a "/" in the type becomes ".".
  void InstallSystemType(const std::string& extension, const std::string& type,
                         const std::string& description, bool typeKnown = true);

  // Where the user's data and configuration go (POSIX; empty on Windows).
  std::string DataHome() const;
  std::string ConfigHome() const;
  // The system's data folder of the sandbox (POSIX; empty on Windows).
  std::string SystemData() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tessaly::testing
