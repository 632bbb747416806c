#pragma once
// The machine a run is measured on, as the result history identifies it.
#include <string>
#include <string_view>

#include "history/run_record.h"

// Processor name as the "CPU Info" page reads it, logical processors, physical memory, the kernel
// release, the host name and the short hash of the machine id (none where it cannot be read).
history::Machine ThisMachine();

// The first 16 hexadecimal digits of HMAC-SHA-256 keyed with the machine id over this program's
// name, as systemd derives an application's own id: it tells machines apart in a fleet, and the
// machine id cannot be recovered from it nor matched with another program's use of it.
std::string MachineIdHash(std::string_view machineId);
