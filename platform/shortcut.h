#pragma once

#include <optional>
#include <string>

// Shortcuts to programs as the desktop keeps them: shell links (".lnk") on Windows, desktop
// launchers (".desktop") elsewhere. `base` is the shortcut's path without its extension; each
// system adds its own.
namespace tessaly::platform {

// Writes a shortcut to `program` with `arguments` (a Windows command line), starting in
// `workingFolder`, with the program's first icon. A shortcut that cannot be written is left
// unwritten without a word; only a shell that cannot make link objects throws Error.
void WriteShortcut(const std::string& base, const std::string& program,
                   const std::string& arguments, const std::string& workingFolder);

// The target path of the system's own shortcut at `base`; empty when there is none or it holds
// no path. Throws Error only when the shell cannot make link objects.
std::string ShortcutTarget(const std::string& base);

// The bytes of the shell link `base` + ".lnk" where the desktop does not read shell links itself
// (all but Windows), for the caller to read; none where it does, or when there is no such file.
std::optional<std::string> ShellLinkBytes(const std::string& base);

}  // namespace tessaly::platform
