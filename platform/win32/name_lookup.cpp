#include "platform/name_lookup.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>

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
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (AHostName.empty() || getaddrinfo(AHostName.c_str(), nullptr, &hints, &found) != 0) return {};
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
  std::vector<std::string> addresses;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
      addresses.emplace_back(text);
  }
  return addresses;
}

std::optional<uint32_t> ParseIPv4(const std::string& ADotted) {
  const unsigned long address = inet_addr(ADotted.c_str());
  // INADDR_NONE is also the valid address 255.255.255.255.
  if (address == INADDR_NONE && ADotted != "255.255.255.255") return std::nullopt;
  return static_cast<uint32_t>(address);
}

std::string LookUpHostName(uint32_t AAddressNetworkOrder) {
  const WinsockSession session;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = AAddressNetworkOrder;
  char host[NI_MAXHOST] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host,
                  nullptr, 0, NI_NAMEREQD) != 0)
    return {};
  return host;
}

}  // namespace tessaly::platform

namespace tessaly::platform {

std::string LocalHostName() {
  const WinsockSession session;
  char name[64] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace tessaly::platform
