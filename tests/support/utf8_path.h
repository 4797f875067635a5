#pragma once

#include <filesystem>
#include <string>

namespace tessaly::testing {

// A path as the library's UTF-8 strings name it.
inline std::string U8(const std::filesystem::path& path) {
  const auto s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace tessaly::testing
