/*
 * Drives the diagnostic page through its own controls and gathers a verdict per test and pass. The
 * run's events feed a DiagnosticWatch, which stores and prints verdicts and unticks the repeat box
 * to end the run, while a zero-interval timer redraws the progress line in between. Finish comes
 * after the click has returned, because it closes an unfinished pass and moves the outcome out.
 * The summary, its text line and the JSON are all derived from that outcome, so they agree with
 * each other.
 */
#include "app/headless/diag_report.h"

#include <QString>
#include <algorithm>

#include "app/files/console.h"
#include "app/format/text_rows.h"
#include "app/headless/message_points.h"
#include "app/headless/scoped_watch.h"
#include "app/window/form1.h"
#include "app/window/layout_captions.h"
#include "app/window/page_rows.h"
#include "diag/diagnostic_table.h"
#include "diag/diagnostic_words.h"

namespace {

// The event handlers and the timer callback hold a pointer to this object, so it must stay in
// place and outlive both watches that RunDiagnosticReport installs.
class DiagnosticWatch {
  public:
    DiagnosticWatch(TForm1& form, int passes, const std::array<bool, DiagnosticTestCount>& tests,
                    ReportConsole& console, bool printText)
        : form_(form), passes_(passes), tests_(tests), console_(console), printText_(printText) {
        for (const DiagnosticTest& test : DiagnosticTestTable)
            outcome_.labels.push_back(test.title);
        width_ = LabelWidth(outcome_.labels);
        // The first pass has its entry from the start, since Begin prints a heading before any
        // event has arrived.
        outcome_.passes.emplace_back();
    }

    void Begin() {
        Print(PageTitle(kDiagnosticPage));
        HeadPass();
    }

    // The run's own events.
    DiagnosticEvents Events() {
        DiagnosticEvents events;
        // A start that arrives before any pass has ended is ignored, as the first entry and
        // heading already exist. For three passes, the flag set by passDone lets the second and
        // third starts append one entry each.
        events.passStarted = [this] {
            if (!passClosed_) return;
            passClosed_ = false;
            outcome_.passes.emplace_back();
            HeadPass();
        };
        events.testStarted = [this](DiagTest test) { running_ = test; };
        events.testDone = [this](DiagTest test, const TestVerdict& verdict) {
            running_.reset();
            // The enum's value serves as index into labels, panels and the pass array, so DiagTest
            // must keep the order of DiagnosticTestTable.
            Close(std::size_t(test), verdict);
        };
        // With passes_ at 2, the first call compares 1 >= 2 and leaves the repeat box ticked; the
        // second compares 2 >= 2 and unticks it.
        events.passDone = [this](std::uint32_t passesDone) {
            ClosePass();
            passClosed_ = true;
            // The run ends after the wanted passes: "Repeat checked tests" goes off before the
            // driver looks at it.
            if (int(passesDone) >= passes_) form_.diagnostic.repeat->SetChecked(false);
        };
        return events;
    }

    // At every message-processing point of the run.
    void Visit() { ShowProgress(); }

    // Call this once. If the run stopped inside a pass, passClosed_ is still false and the ticked
    // tests left over are closed here; after a complete pass, passDone has already done it.
    DiagnosticOutcome Finish() {
        if (!passClosed_) ClosePass();
        console_.EndProgress();
        outcome_.status = form_.diagnosticTexts.status;
        Print("  " + outcome_.status);
        Print("  " + SummaryLine(Summarize(outcome_)));
        return std::move(outcome_);
    }

  private:
    std::string Panel(std::size_t i) const { return form_.diagnosticTexts.panels[i]; }

    void Print(const std::string& line) {
        if (printText_) console_.Line(line);
    }

    // The pass number is the count of entries, so the new entry must be appended before this is
    // called. A single pass gets no heading, and its rows are indented by 2 instead of 4.
    void HeadPass() {
        if (passes_ > 1) Print("  Pass " + std::to_string(outcome_.passes.size()));
    }

    void Close(std::size_t i, const TestVerdict& verdict) {
        outcome_.passes.back()[i] = verdict;
        Print(AlignedRow(outcome_.labels[i], diag_words::Verdict(verdict).toStdString(), width_,
                         passes_ > 1 ? 4 : 2));
    }

    // A ticked test that did not close in this pass (the pass ended before its turn) did not run.
    void ClosePass() {
        // Unticked tests stay empty, which later readers take as not part of the run. A ticked
        // test without a verdict gets a default one, so it still counts in the summary.
        for (std::size_t i = 0; i < DiagnosticTestCount; ++i) {
            if (tests_[i] && !outcome_.passes.back()[i]) Close(i, TestVerdict{});
        }
    }

    // The number shown is the running test's rank among the ticked ones. With tests 0, 2 and 3
    // ticked and 2 running, test 3 raises only the total, which gives "test 2 of 3".
    void ShowProgress() {
        if (!running_) return;
        int ticked = 0;
        int number = 0;
        for (std::size_t i = 0; i < DiagnosticTestCount; ++i) {
            if (!tests_[i]) continue;
            ++ticked;
            if (i <= std::size_t(*running_)) number = ticked;
        }
        const std::size_t i = std::size_t(*running_);
        console_.Progress("Diagnostic pass " + std::to_string(outcome_.passes.size()) + " of " +
                          std::to_string(passes_) + ", test " + std::to_string(number) + " of " +
                          std::to_string(ticked) + ": " + outcome_.labels[i] + "  " + Panel(i));
    }

    TForm1& form_;
    int passes_;
    std::array<bool, DiagnosticTestCount> tests_;
    ReportConsole& console_;
    bool printText_;
    DiagnosticOutcome outcome_;
    std::optional<DiagTest> running_;  // the test running now, if any
    // Measured over all labels, ticked or not, so the verdict column does not depend on the
    // selection.
    std::size_t width_ = 0;
    bool passClosed_ = false;  // the last pass has ended; the next one has not begun
};

}  // namespace

DiagnosticOutcome RunDiagnosticReport(TForm1& form, int passes,
                                      const std::array<bool, DiagnosticTestCount>& tests,
                                      ReportConsole& console, bool printText) {
    form.frame.lowerPages->SetActivePage(form.frame.diagnostic);
    for (std::size_t i = 0; i < DiagnosticTestCount; ++i)
        form.diagnostic.gates[i]->SetChecked(tests[i]);
    // This must be set before the click, because passDone only ever unticks the box.
    form.diagnostic.repeat->SetChecked(passes > 1);

    DiagnosticWatch watch(form, passes, tests, console, printText);
    watch.Begin();
    {
        // The inner scope takes away the timer and the event handlers before Finish runs, so no
        // progress line can be drawn after Finish has ended it.
        const ScopedWatch installed(form.DiagnosticWatch, watch.Events());
        const MessagePointWatch points([&watch] { watch.Visit(); });
        form.diagnostic.testIt->Click();
    }
    return watch.Finish();
}

// Empty entries are skipped, so an outcome without a single verdict counts as ok.
bool AllTestsOk(const DiagnosticOutcome& outcome) {
    for (const auto& pass : outcome.passes) {
        for (const auto& verdict : pass) {
            if (verdict && !verdict->Ok()) return false;
        }
    }
    return true;
}

namespace {

const char* ResultWord(bool ok) {
    return ok ? "PASS" : "FAIL";
}

}  // namespace

// Errors add up over the passes, but tests is the largest count in one pass. Two passes of 3 tests
// with 1 and 2 errors give 2 passes, 3 tests and 3 errors. A pass without verdicts is not counted.
DiagnosticSummary Summarize(const DiagnosticOutcome& outcome) {
    DiagnosticSummary summary;
    for (const auto& pass : outcome.passes) {
        bool closed = false;
        int tests = 0;
        for (const auto& verdict : pass) {
            if (!verdict) continue;
            closed = true;
            ++tests;
            summary.errors += verdict->errors;
        }
        if (closed) ++summary.passes;
        summary.tests = std::max(summary.tests, tests);
    }
    summary.ok = AllTestsOk(outcome);
    return summary;
}

std::string SummaryLine(const DiagnosticSummary& summary) {
    const auto counted = [](long long n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "Overall: " + counted(summary.passes, "pass", "passes") + ", " +
           counted(summary.tests, "test", "tests") + ", " +
           counted(summary.errors, "error", "errors") + ": " + ResultWord(summary.ok);
}

// Unticked tests get no member in their pass. Each reference from Add or Push is finished with
// before its parent receives another member, so keep that order when adding fields.
Json DiagnosticJson(const DiagnosticOutcome& outcome) {
    Json page = Json::Object();
    Json& passes = page.Add("passes", Json::Array());
    for (const auto& pass : outcome.passes) {
        Json& tests = passes.Push(Json::Object());
        for (std::size_t i = 0; i < pass.size(); ++i) {
            if (pass[i])
                tests.Add(outcome.labels[i],
                          Json::String(diag_words::Verdict(*pass[i]).toStdString()));
        }
    }
    page.Add("status", Json::String(outcome.status));
    const DiagnosticSummary summary = Summarize(outcome);
    page.Add("passesDone", Json::Integer(summary.passes));
    page.Add("tests", Json::Integer(summary.tests));
    page.Add("errors", Json::Integer(summary.errors));
    page.Add("result", Json::String(ResultWord(summary.ok)));
    page.Add("ok", Json::Bool(summary.ok));
    return page;
}
