#pragma once

#include <filesystem>

namespace tessaly::platform {

// The folder that stands for "/" where the POSIX backends read and write the machine's own
// settings (/etc/environment, /etc/systemd/system): "/" unless set, so tests can use a folder of
// their own. The Windows backends keep these settings in the registry and never use it.
std::filesystem::path SystemRoot();
void SetSystemRoot(const std::filesystem::path& root);

}  // namespace tessaly::platform
