#pragma once
// The widest vector registers this program may use: the processor must have them and the
// operating system must save them (the usable list of the reported extensions says both).
#include "platform/isa_extensions.h"

namespace platform {

enum class VectorWidth { Sse2, Avx2, Avx512 };

const char* VectorWidthName(VectorWidth width);

// SSE2 is part of every x86-64 processor, so it is the floor.
VectorWidth WidestVectorWidth(const IsaExtensions& extensions);
// This machine's, decided once.
VectorWidth MachineWidestVectorWidth();

}  // namespace platform
