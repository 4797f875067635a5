#include "platform/name_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/common/resolver_calls.h"

namespace tessaly::platform {

std::vector<std::string> LookUpIPv4Addresses(const std::string& AHostName) {
  return resolver::IPv4Addresses(AHostName);
}

std::optional<uint32_t> ParseIPv4(const std::string& ADotted) {
  in_addr address{};
  if (inet_aton(ADotted.c_str(), &address) == 0) return std::nullopt;
  return address.s_addr;
}

std::string LookUpHostName(uint32_t AAddressNetworkOrder) {
  return resolver::HostName(AAddressNetworkOrder);
}

}  // namespace tessaly::platform

namespace tessaly::platform {

std::string LocalHostName() {
  return resolver::LocalHostName();
}

}  // namespace tessaly::platform
