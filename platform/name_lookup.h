#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform {

// IPv4 addresses of a host name in the resolver's order, as dotted text; empty when not found.
std::vector<std::string> LookUpIPv4Addresses(const std::string& AHostName);

// A dotted IPv4 text read as the C library's inet_addr reads it; nothing when unreadable.
std::optional<uint32_t> ParseIPv4(const std::string& ADotted);

// The official name of the host at an IPv4 address (network byte order as read by ParseIPv4);
// empty when none is found.
std::string LookUpHostName(uint32_t AAddressNetworkOrder);

}  // namespace tessaly::platform

namespace tessaly::platform {

// This computer's host name as the resolver knows it (up to 63 bytes); empty when unknown.
std::string LocalHostName();

}  // namespace tessaly::platform
