// Any bytes as a shell link: a parse or none, never a bad read.
#include <cstddef>
#include <cstdint>

#include "library/formats/shell_link_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const auto link = tessaly::lnk::ParseShellLink({data, size})) {
    (void)link->target.size();
  }
  return 0;
}
