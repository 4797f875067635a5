// The owner's "domain" is the computer: local accounts are the computer's own, as Windows
// names them.
#include "platform/file_owner.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"

namespace tessaly::platform {
namespace {

// Cuts text to chars - 1 UTF-16 units and ends it with a terminator: with chars at 4, "admin"
// becomes "adm". A buffer of zero chars is not touched.
void Fill(char16_t* buffer, uint32_t chars, const std::string& text) {
  if (chars == 0) return;
  const std::u16string units = text::Utf8ToUtf16(text);
  const size_t n = std::min<size_t>(units.size(), chars - 1);
  std::copy_n(units.begin(), n, buffer);
  buffer[n] = u'\0';
}

// A failed lookup or an account without a name yields the number as text, so uid 1001 becomes
// "1001".
std::string UserName(uid_t uid) {
  std::vector<char> scratch(16384);
  passwd entry{}, *found = nullptr;
  if (getpwuid_r(uid, &entry, scratch.data(), scratch.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

}  // namespace

FileOwnerResult FileOwner(const std::string& path, char16_t* account, char16_t* domain,
                          uint32_t chars) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return {};
  // gethostname need not terminate a name it cuts short; the last byte, zeroed here and withheld
  // from the call, does.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  Fill(account, chars, UserName(st.st_uid));
  Fill(domain, chars, host);
  return {FileOwnerResult::Status::kFound, 0, {}};
}

}  // namespace tessaly::platform
