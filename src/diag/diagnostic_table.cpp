#include "diag/diagnostic_table.h"

#include "diag/compute_tests.h"
#include "diag/pattern_tests.h"
#include "sysinfo/startup_figures.h"

namespace {

// The L1 tests take their size in bytes: L1TestUnits elements of 8 bytes, so that they sweep the
// whole block the L1 speed was measured on. Their load is L1Speed x 5 rather than x 40, so that a
// step moves as many bytes as eight times the passes over an eighth of the block did. Both are
// 32-bit products that wrap, as is the tests' 2 x Load.
std::int32_t L1Bytes(const StartupFigures& f) {
    return std::int32_t(std::uint32_t(f.l1.size) * 8u);
}
std::int32_t L1Load(const StartupFigures& f) {
    return std::int32_t(std::uint32_t(f.l1.speed) * 5u);
}

using F = const StartupFigures&;

}  // namespace

const std::array<DiagnosticTest, DiagnosticTestCount> DiagnosticTestTable{{
    {"Cache L1 Data write", [](F f) { return DiagL1DataWrite(L1Bytes(f), L1Load(f)); }},
    {"Cache L1 Data read", [](F f) { return DiagL1DataRead(L1Bytes(f), L1Load(f)); }},
    {"Cache L2 write", [](F f) { return DiagL2Write(f.l2.size, f.l2.speed); }},
    {"Cache L2 read", [](F f) { return DiagL2Read(f.l2.size, f.l2.speed); }},
    {"RAM Controler write", [](F f) { return DiagRamWrite(f.memRead); }},
    {"RAM Controler read", [](F f) { return DiagRamRead(f.memRead); }},
    {"[ALU] Ferma formula", [](F) { return DiagFermaFormula(); }},
    {"[FPU] Digit  \"Pi\"", [](F) { return DiagDigitPi(); }},
}};
