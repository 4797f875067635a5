#include "platform/name_lookup.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/common/resolver_calls.h"

namespace tessaly::platform {

namespace {

// Winsock is started for the length of one lookup, as each call stands alone.
class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockSession() { WSACleanup(); }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
};

}  // namespace

std::vector<std::string> LookUpIPv4Addresses(const std::string& AHostName) {
  const WinsockSession session;
  return resolver::IPv4Addresses(AHostName);
}

std::optional<uint32_t> ParseIPv4(const std::string& ADotted) {
  const unsigned long address = inet_addr(ADotted.c_str());
  // INADDR_NONE is also the valid address 255.255.255.255.
  if (address == INADDR_NONE && ADotted != "255.255.255.255") return std::nullopt;
  return static_cast<uint32_t>(address);
}

std::string LookUpHostName(uint32_t AAddressNetworkOrder) {
  const WinsockSession session;
  return resolver::HostName(AAddressNetworkOrder);
}

}  // namespace tessaly::platform

namespace tessaly::platform {

std::string LocalHostName() {
  const WinsockSession session;
  return resolver::LocalHostName();
}

}  // namespace tessaly::platform
