#include "diag/diagnostic_table.h"

#include "diag/compute_tests.h"
#include "diag/pattern_tests.h"
#include "sysinfo/startup_figures.h"

namespace {

// The L1 tests take their size in bytes: L1TestUnits elements of 8 bytes, so that they sweep the
// whole block the L1 speed was measured on. Their load is L1Speed x 5 rather than x 40, so that a
// step moves as many bytes as eight times the passes over an eighth of the block did. Both are
// 32-bit products that wrap, as is the tests' 2 x Load.
std::int32_t L1Bytes() {
    return std::int32_t(std::uint32_t(L1TestUnits) * 8u);
}
std::int32_t L1Load() {
    return std::int32_t(std::uint32_t(L1Speed) * 5u);
}

}  // namespace

const std::array<DiagnosticTest, DiagnosticTestCount> DiagnosticTestTable{{
    {"Cache L1 Data write", [] { return DiagL1DataWrite(L1Bytes(), L1Load()); }},
    {"Cache L1 Data read", [] { return DiagL1DataRead(L1Bytes(), L1Load()); }},
    {"Cache L2 write", [] { return DiagL2Write(L2TestBytes, L2Speed); }},
    {"Cache L2 read", [] { return DiagL2Read(L2TestBytes, L2Speed); }},
    {"RAM Controler write", [] { return DiagRamWrite(MemSpeed); }},
    {"RAM Controler read", [] { return DiagRamRead(MemSpeed); }},
    {"[ALU] Ferma formula", [] { return DiagFermaFormula(); }},
    {"[FPU] Digit  \"Pi\"", [] { return DiagDigitPi(); }},
}};
