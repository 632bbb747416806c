#pragma once
// "Test it" in a report. Ticks the chosen tests, and "Repeat checked tests" when more than one
// pass is wanted; unticks it again during the last pass, so that the run ends by itself after it.
// Each test's closing word ("done: Ok", "done: N errors") is printed as it appears, and the live
// progress of the running test goes to the console.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/format/json.h"
#include "diag/diagnostic_table.h"
#include "diag/test_verdict.h"

class ReportConsole;
class TForm1;

struct DiagnosticOutcome {
    // Per pass, per test in page order: the test's verdict, or nothing for a test not ticked.
    std::vector<std::array<std::optional<TestVerdict>, DiagnosticTestCount>> passes;
    std::vector<std::string> labels;  // the tests' row names, in page order
    std::string status;               // the status line at the end
};

DiagnosticOutcome RunDiagnosticReport(TForm1& form, int passes,
                                      const std::array<bool, DiagnosticTestCount>& tests,
                                      ReportConsole& console, bool printText);

// True when every ticked test of every pass ran to its end without errors.
bool AllTestsOk(const DiagnosticOutcome& outcome);

// The run as a whole: passes with a verdict, tests ticked, errors of all verdicts.
struct DiagnosticSummary {
    int passes = 0;
    int tests = 0;
    long long errors = 0;
    bool ok = true;  // AllTestsOk
};
DiagnosticSummary Summarize(const DiagnosticOutcome& outcome);

// "Overall: 3 passes, 7 tests, 0 errors: PASS", the last line of the text.
std::string SummaryLine(const DiagnosticSummary& summary);

// Its members: the passes and the status line, and "passes done", "tests", "errors" and "result"
// ("PASS" or "FAIL") of the summary, "ok" as AllTestsOk.
Json DiagnosticJson(const DiagnosticOutcome& outcome);
