#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Reads Windows shell link files (".lnk", the binary format Microsoft publishes as MS-SHLLINK)
// without the shell, so a link's target can be shown on any system. Every size and offset is
// checked before use: a damaged file yields "no link" or an empty part, never a read out of
// bounds.
namespace tessaly::lnk {

struct ShellLink {
  // The target as the shell's GetPath with SLGP_UNCPRIORITY gives it: a network target's UNC
  // path, else the local path of the link information, else the path the target's item list
  // spells, else the target of the environment variable block (unexpanded). Empty when the
  // link holds none of them.
  std::string target;
  std::string arguments;
  std::string working_folder;
  std::string icon_location;
};

// None when the bytes do not begin with a shell link header.
std::optional<ShellLink> ParseShellLink(std::span<const uint8_t> bytes);

}  // namespace tessaly::lnk
