// Any bytes as a whole PE image, and as a bare version block: a parse or none, never a bad read.
#include <cstddef>
#include <cstdint>

#include "library/formats/pe_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const auto info = tessaly::pe::ReadVersionInfo(bytes)) {
    for (const auto& t : info->translations) (void)info->Find(t.Code(), "FileVersion");
  }
  (void)tessaly::pe::ParseVersionResource(bytes);
  return 0;
}
