#include "platform/system_root.h"

#include <mutex>

namespace tessaly::platform {
namespace {

std::mutex rootLock;
std::filesystem::path& Root() {
  static std::filesystem::path root = "/";
  return root;
}

}  // namespace

std::filesystem::path SystemRoot() {
  std::lock_guard lock(rootLock);
  return Root();
}

void SetSystemRoot(const std::filesystem::path& root) {
  std::lock_guard lock(rootLock);
  Root() = root;
}

}  // namespace tessaly::platform
