#pragma once
// Number of logical processors the operating system has online.
#include <cstdint>

namespace platform {

unsigned SystemProcessorCount();  // sysconf(_SC_NPROCESSORS_ONLN), never below 1

// Tests replace the count; nullptr restores the real one.
using ProcessorCountSource = unsigned (*)();
void SetProcessorCountSource(ProcessorCountSource source);

}  // namespace platform

// The low 8 bits of the operating system's number of logical processors.
std::uint8_t GetProcessorCount();
