#pragma once
// Processor count, core-count and feature panels of the "CPU Info" page.
#include <cstdint>

// The low 8 bits of the operating system's number of logical processors.
std::uint8_t GetProcessorCount();

void ShowCoreCount();         // Panel9, and the "2x"/"4x" prefix of Panel11 and Panel8
void ProbeInstructionSets();  // Panel7
