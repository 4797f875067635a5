#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly::platform {

struct NamedStream {
  std::string name;  // without the ":" before it and the stream type after it
  uint64_t size = 0;
};

// The named data streams of a file beside its main content: alternate data streams on Windows,
// the user extended attributes ("user." left off) elsewhere. Empty for a file that cannot be
// read; a walk that breaks off keeps what it found.
std::vector<NamedStream> NamedStreams(const std::string& path);

}  // namespace tessaly::platform
