#pragma once

#include <cstdint>
#include <string>

namespace tessaly::platform {

struct FileOwnerResult {
  enum class Status { kFound, kMissing, kFailed } status = Status::kMissing;
  int error = 0;           // the system's error code when kFailed
  std::string error_text;  // the system's text for it
};

// Names the account owning `path` into two UTF-16 buffers of `chars` units each (a terminating
// zero included): the account name and its domain (Windows) or the computer's name. An account
// without a name is given by its number.
FileOwnerResult FileOwner(const std::string& path, char16_t* account, char16_t* domain,
                          uint32_t chars);

}  // namespace tessaly::platform
