#include "diag/diagnostic_table.h"

#include "diag/compute_tests.h"
#include "diag/pattern_tests.h"
#include "sysinfo/startup_figures.h"

namespace {

// L1Speed x 40 and the tests' 2 x Load are 32-bit products that wrap.
std::int32_t L1Load() { return std::int32_t(std::uint32_t(L1Speed) * 40u); }

}  // namespace

const std::array<DiagnosticTest, DiagnosticTestCount> DiagnosticTestTable{{
    {"Cache L1 Data write", [] { return DiagL1DataWrite(L1TestUnits, L1Load()); }},
    {"Cache L1 Data read", [] { return DiagL1DataRead(L1TestUnits, L1Load()); }},
    {"Cache L2 write", [] { return DiagL2Write(L2TestBytes, L2Speed); }},
    {"Cache L2 read", [] { return DiagL2Read(L2TestBytes, L2Speed); }},
    {"RAM Controler write", [] { return DiagRamWrite(MemSpeed); }},
    {"RAM Controler read", [] { return DiagRamRead(MemSpeed); }},
    {"[ALU] Ferma formula", [] { return DiagFermaFormula(); }},
    {"[FPU] Digit  \"Pi\"", [] { return DiagDigitPi(); }},
}};
