#include "platform/event_log.h"

#include <windows.h>

#include "platform/win32/wide.h"

// windows.h maps ReportEvent to ReportEventW, which would rename this backend's function.
#undef ReportEvent

namespace tessaly::platform {

bool ReportEvent(const EventLogEntry& entry) {
  const std::wstring server = win32::Widen(entry.server);
  const std::wstring source = win32::Widen(entry.source);
  const HANDLE log =
      RegisterEventSourceW(server.empty() ? nullptr : server.c_str(), source.c_str());
  if (log == nullptr) return false;
  const std::wstring text = win32::Widen(entry.entry);
  LPCWSTR strings[] = {text.c_str()};
  // Whether the system keeps the entry does not change the result.
  ReportEventW(log, entry.eventType, entry.eventCategory, entry.eventId, nullptr, 1, 0, strings,
               nullptr);
  DeregisterEventSource(log);
  return true;
}

}  // namespace tessaly::platform
