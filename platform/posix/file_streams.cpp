// User extended attributes stand in for alternate data streams: both are named byte strings
// beside a file's content (browsers record a download's origin in user.xdg.origin.url as
// Windows does in the Zone.Identifier stream).
#include "platform/file_streams.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <string_view>

namespace tessaly::platform {

std::vector<NamedStream> NamedStreams(const std::string& path) {
  std::vector<NamedStream> streams;
  std::string names;
  for (;;) {
    const ssize_t size = listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return streams;
    names.resize(static_cast<size_t>(size));
    const ssize_t got = listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return streams;  // the list grew in between: ask again
  }
  constexpr std::string_view kUser = "user.";
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name.size() <= kUser.size() || name.compare(0, kUser.size(), kUser) != 0) continue;
    const ssize_t size = getxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) continue;  // gone since the list was read
    streams.push_back({name.substr(kUser.size()), static_cast<uint64_t>(size)});
  }
  return streams;
}

}  // namespace tessaly::platform
