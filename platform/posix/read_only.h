#pragma once

#include <sys/stat.h>

namespace tessaly::platform::posix {

// The stand-in for the Windows read-only attribute: a file that grants write permission to no
// one. Windows refuses to write such a file even for an administrator, so root is refused too.
inline bool HasReadOnlyAttribute(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace tessaly::platform::posix
