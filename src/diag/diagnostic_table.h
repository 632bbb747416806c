#pragma once
// The diagnostic's eight tests in their order of execution. Each gate is paired with its row by
// its place on the page, not by its number. A routine reads the start-up figures at the moment it
// is called and returns the errors its test found.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t DiagnosticTestCount = 8;

struct DiagnosticTest {
    const char* label;  // the row's caption label
    const char* gate;   // its "On" check box
    const char* panel;  // its result panel
    std::int64_t (*run)();
};

extern const std::array<DiagnosticTest, DiagnosticTestCount> DiagnosticTestTable;
