#pragma once

#include <string>

namespace tessaly::platform {

// Stores a service's description where the service exists. Windows: the string value
// "Description" of HKLM\SYSTEM\CurrentControlSet\Services\<name>, opened for reading and writing
// without creating it. POSIX: the systemd unit <name>.service (or <name> when it already ends in
// ".service"), found in /etc/systemd/system, /run/systemd/system or the packaged unit folders
// (all under SystemRoot()), gets the drop-in <unit>.d/description.conf in /etc/systemd/system;
// line breaks in the description become blanks and "%" is written as systemd's "%%".
// Returns false, touching nothing, for a name that is no valid service name (systemd's rules;
// on Windows a name holding "\"), a service that does not exist or a lack of rights to write.
// Other failures to write throw IoError.
bool WriteServiceDescription(const std::string& name, const std::string& description);

}  // namespace tessaly::platform
