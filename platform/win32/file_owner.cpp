#include "platform/file_owner.h"

#include <windows.h>

#include "platform/win32/system_message.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

// The owner part of a security descriptor fits this buffer.
constexpr DWORD kDescriptorBytes = 255;

FileOwnerResult Failed() {
  const DWORD code = GetLastError();
  return {FileOwnerResult::Status::kFailed, static_cast<int>(code),
          win32::SystemMessage(code, win32::MessageEnd::kWithoutSpaces)};
}

}  // namespace

FileOwnerResult FileOwner(const std::string& path, char16_t* account, char16_t* domain,
                          uint32_t chars) {
  const std::wstring wide = win32::Widen(path);
  if (path.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  alignas(void*) BYTE descriptor[kDescriptorBytes];
  DWORD needed = 0;
  if (!GetFileSecurityW(wide.c_str(), OWNER_SECURITY_INFORMATION, descriptor, sizeof descriptor,
                        &needed)) {
    return Failed();
  }
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) return Failed();
  DWORD accountChars = chars, domainChars = chars;
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, owner, reinterpret_cast<wchar_t*>(account), &accountChars,
                         reinterpret_cast<wchar_t*>(domain), &domainChars, &use)) {
    return Failed();
  }
  return {FileOwnerResult::Status::kFound, 0, {}};
}

}  // namespace tessaly::platform
