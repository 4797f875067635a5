#pragma once

#include <string>

#include "app/session/viewer_folder.h"

namespace tessaly::app {

// The viewer folder last chosen, kept for the user in the registry:
// HKEY_CURRENT_USER\Software\Tessaly Debugger, value LastViewerFolder.
class RegistryFolder : public RememberedFolder {
 public:
  std::string Load() const override;
  void Save(const std::string& folder) override;
};

}  // namespace tessaly::app
