// Alternate data streams through the backup interface, which walks every stream of a file.
#include "platform/file_streams.h"

#include <windows.h>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {

std::vector<NamedStream> NamedStreams(const std::string& path) {
  std::vector<NamedStream> streams;
  const win32::OwnedHandle handle(CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) return streams;
  const HANDLE file = handle.Get();
  LPVOID context = nullptr;
  // The header up to its name: id, attributes, size, name size.
  constexpr DWORD kHeaderBytes = offsetof(WIN32_STREAM_ID, cStreamName);
  for (;;) {
    WIN32_STREAM_ID header{};
    DWORD read = 0;
    if (!BackupRead(file, reinterpret_cast<BYTE*>(&header), kHeaderBytes, &read, FALSE, TRUE,
                    &context) ||
        read == 0) {
      break;
    }
    if (read < kHeaderBytes) break;
    if (header.dwStreamNameSize > 0) {
      std::wstring name(header.dwStreamNameSize / sizeof(wchar_t), L'\0');
      if (!BackupRead(file, reinterpret_cast<BYTE*>(name.data()), header.dwStreamNameSize, &read,
                      FALSE, TRUE, &context) ||
          read < header.dwStreamNameSize) {
        break;
      }
      // ":name:$DATA" -> "name"
      if (!name.empty() && name[0] == L':') name.erase(0, 1);
      if (const size_t colon = name.find(L':'); colon != std::wstring::npos) name.resize(colon);
      streams.push_back({win32::Narrow(name), static_cast<uint64_t>(header.Size.QuadPart)});
    }
    if (header.Size.QuadPart > 0) {
      DWORD low = 0, high = 0;
      if (!BackupSeek(file, header.Size.LowPart, static_cast<DWORD>(header.Size.HighPart), &low,
                      &high, &context)) {
        break;
      }
    }
  }
  if (context) {
    DWORD read = 0;
    BackupRead(file, nullptr, 0, &read, TRUE, FALSE, &context);  // releases the walk's context
  }
  return streams;
}

}  // namespace tessaly::platform
