#pragma once
// What tells one machine from another of the same make: its host name and the id systemd gives
// each installation (/etc/machine-id, 32 hexadecimal digits).
#include <optional>
#include <string>

namespace platform {

// The host name; empty when the system gives none.
std::string HostName();

// The machine id in lower case; nullopt where the file cannot be read or holds no id (an image
// not yet booted says "uninitialized"). Callers keep it to themselves: it is unique to the
// installation and not meant to leave it.
std::optional<std::string> ReadMachineId();

// Tests point the reader at another file; an empty path restores /etc/machine-id.
void SetMachineIdPath(std::string path);

}  // namespace platform
