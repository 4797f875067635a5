#include "tests/support/associations.h"

#include <filesystem>
#include <fstream>

#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace tessaly::testing {

struct AssociationSandbox::State {
  TempDir root;
  ScopedEnvironment dataHome{"XDG_DATA_HOME", (root / "home-data").string()};
  ScopedEnvironment configHome{"XDG_CONFIG_HOME", (root / "home-config").string()};
  ScopedEnvironment dataDirs{"XDG_DATA_DIRS", (root / "system-data").string()};
  ScopedEnvironment configDirs{"XDG_CONFIG_DIRS", (root / "system-config").string()};
  ScopedEnvironment desktop{"XDG_CURRENT_DESKTOP", std::nullopt};
};

AssociationSandbox::AssociationSandbox(std::vector<std::string> /*extensions: all live here*/)
    : state_(std::make_unique<State>()) {
  state_->root.MakeDir("system-data/mime");
}

AssociationSandbox::~AssociationSandbox() = default;

void AssociationSandbox::InstallSystemType(const std::string& extension, const std::string& type,
                                           const std::string& description, bool typeKnown) {
  std::ofstream(state_->root / "system-data/mime/globs2", std::ios::app)
      << "50:" << type << ":*" << extension << "\n";
  if (!typeKnown) return;
  const std::string comment = description.empty() ? "" : "<comment>" + description + "</comment>";
  state_->root.WriteFile("system-data/mime/" + type + ".xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mime-type xmlns=\"http://"
                         "www.freedesktop.org/standards/shared-mime-info\" type=\"" +
                             type + "\">" + comment + "</mime-type>\n");
}

std::string AssociationSandbox::DataHome() const {
  return (state_->root / "home-data").string();
}

std::string AssociationSandbox::ConfigHome() const {
  return (state_->root / "home-config").string();
}

std::string AssociationSandbox::SystemData() const {
  return (state_->root / "system-data").string();
}

}  // namespace tessaly::testing
