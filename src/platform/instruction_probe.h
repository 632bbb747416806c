#pragma once
// Trial execution of one instruction of each instruction-set extension.
namespace platform {

enum class InstructionSet { MMX, ThreeDNow, SSE, SSE2, SSE3 };

// Executes the extension's probe instructions; false when any of them faults. After a fault the
// x87 unit is re-initialised with the default control word, as if no probe had run.
bool ProbeInstructionSet(InstructionSet set);

}  // namespace platform
