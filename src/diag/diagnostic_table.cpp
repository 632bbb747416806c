#include "diag/diagnostic_table.h"

#include "diag/compute_tests.h"
#include "diag/pattern_tests.h"
#include "sysinfo/startup_figures.h"

namespace {

// The L1 tests take their size in bytes: L1TestUnits elements of 8 bytes, so that they sweep the
// whole block the L1 speed was measured on. Their load is L1Speed x 5 rather than x 40, so that a
// step moves as many bytes as eight times the passes over an eighth of the block did. Both are
// 32-bit products that wrap, as is the tests' 2 x Load.
std::int32_t L1Bytes() { return std::int32_t(std::uint32_t(L1TestUnits) * 8u); }
std::int32_t L1Load() { return std::int32_t(std::uint32_t(L1Speed) * 5u); }

}  // namespace

const std::array<DiagnosticTest, DiagnosticTestCount> DiagnosticTestTable{{
    {"Label60", "CheckBox2", "Panel52", [] { return DiagL1DataWrite(L1Bytes(), L1Load()); }},
    {"Label67", "CheckBox1", "Panel55", [] { return DiagL1DataRead(L1Bytes(), L1Load()); }},
    {"Label61", "CheckBox3", "Panel53", [] { return DiagL2Write(L2TestBytes, L2Speed); }},
    {"Label68", "CheckBox6", "Panel56", [] { return DiagL2Read(L2TestBytes, L2Speed); }},
    {"Label62", "CheckBox4", "Panel54", [] { return DiagRamWrite(MemSpeed); }},
    {"Label69", "CheckBox7", "Panel57", [] { return DiagRamRead(MemSpeed); }},
    {"Label70", "CheckBox8", "Panel58", [] { return DiagFermaFormula(); }},
    {"Label71", "CheckBox9", "Panel59", [] { return DiagDigitPi(); }},
}};
