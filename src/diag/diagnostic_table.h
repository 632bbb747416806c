#pragma once
// The diagnostic's eight tests in their order of execution (DiagTest). A routine reads the start-up
// figures it is given at the moment it is called and returns the errors its test found. The window
// binds its rows, gates and panels to the tests by their place in this table.
#include <array>
#include <cstddef>
#include <cstdint>

struct StartupFigures;

inline constexpr std::size_t DiagnosticTestCount = 8;

struct DiagnosticTest {
    const char* title;  // the row's name, as its label on the page reads, in reports
    std::int64_t (*run)(const StartupFigures& figures);
};

extern const std::array<DiagnosticTest, DiagnosticTestCount> DiagnosticTestTable;
