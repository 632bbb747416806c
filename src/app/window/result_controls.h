#pragma once
// Which controls of the window show each workload and each diagnostic test: the window binds its
// panels to the measurement tables by id here, so those tables know no control.
#include <array>
#include <cstddef>
#include <string_view>

#include "bench/workload_records.h"
#include "diag/diagnostic_table.h"

struct ResultControls {
    std::string_view label;           // the row label
    std::string_view value;           // the panel showing the figure
    std::string_view labelTail = {};  // a second label continuing the first ("Digit" "e   ")
};

// In the order of the workload records, found by their name (a function, so that other tables
// built at start-up may read it).
const std::array<ResultControls, WorkloadCount>& WorkloadControls();
// By multi-thread slot (index 0 is slot 1).
extern const std::array<ResultControls, MtCount> ThreadedControls;

struct DiagnosticTestControls {
    std::string_view label;  // the row's caption label
    std::string_view gate;   // its "On" check box
    std::string_view panel;  // its result panel
};
// In the order of the diagnostic test table (DiagTest).
extern const std::array<DiagnosticTestControls, DiagnosticTestCount> DiagnosticRowControls;
