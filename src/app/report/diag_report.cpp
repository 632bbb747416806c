/*
 * Runs the form's diagnostic page by clicking its button and turns the captions it shows into
 * printed lines and an outcome. The tests run inside the click; at each message-processing point
 * Visit reads the panels and records a test once its text changes from progress to a closing word.
 * Finish fills in what no point saw and hands the outcome over, so it comes last and once. The
 * summary and the JSON are made from that outcome alone, without the form.
 */
#include "app/report/diag_report.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "app/form1.h"
#include "app/report/console.h"
#include "app/report/message_points.h"
#include "app/report/page_rows.h"
#include "app/report/text_rows.h"
#include "diag/diagnostic_table.h"

namespace {

constexpr std::string_view kClosingWord = "done: ";

bool IsClosingWord(const std::string& caption) { return caption.starts_with(kClosingWord); }

// The current pass is the last entry of outcome_.passes, and the size of that list is its number.
// The constructor adds the first entry, so back() is valid from the start. A test's word stays
// unset until Close records it.
class DiagnosticWatch {
public:
    DiagnosticWatch(TForm1& form, int passes, const std::array<bool, kDiagnosticTests>& tests,
                    ReportConsole& console, bool printText)
        : form_(form), passes_(passes), tests_(tests), console_(console), printText_(printText) {
        for (const DiagnosticTest& test : DiagnosticTestTable)
            outcome_.labels.push_back(Trimmed(CaptionOf(form, test.label)));
        width_ = LabelWidth(outcome_.labels);
        outcome_.passes.emplace_back();
    }

    void Begin() {
        Print(PageTitle(form_, "TabSheet5"));
        HeadPass();
    }

    // At every message-processing point of the run.
    void Visit() {
        // Step 3 of every pass after the first writes "k times test passed": pass k is over.
        const std::string passed = std::to_string(outcome_.passes.size()) + " times test passed";
        // During pass 2 the list has two entries and the text waited for is "2 times test passed".
        // Adding the next entry changes it to 3, so the same status seen again at later points
        // closes nothing.
        if (Status() == passed) {
            // Has to come before the new entry is added, since ClosePass fills the last one.
            ClosePass();
            outcome_.passes.emplace_back();
            // Panels can still show the closing words of the pass before; with the marks cleared
            // they are not taken as results of the new one.
            running_.fill(false);
            HeadPass();
            // Ending the run after the last pass: unticking "Repeat checked tests" during it.
            if (int(outcome_.passes.size()) >= passes_)
                form_.CheckBox("CheckBox5")->SetChecked(false);
        }
        for (std::size_t i = 0; i < kDiagnosticTests; ++i) {
            if (!tests_[i]) continue;
            const std::string caption = Panel(i);
            if (!IsClosingWord(caption)) {
                // An empty panel is a test that has not begun; other text that is no closing word
                // is progress. Only a test seen in progress may close below.
                running_[i] = !caption.empty();
            } else if (running_[i]) {
                Close(i, caption);
            }
        }
        ShowProgress();
    }

    // ClosePass goes first so that tests which ended after the last point are part of the summary.
    // The outcome is moved out at the end, which leaves the watch without one.
    DiagnosticOutcome Finish() {
        ClosePass();
        console_.EndProgress();
        outcome_.status = Status();
        Print("  " + outcome_.status);
        Print("  " + SummaryLine(Summarize(outcome_)));
        return std::move(outcome_);
    }

private:
    std::string Panel(std::size_t i) const { return CaptionOf(form_, DiagnosticTestTable[i].panel); }
    std::string Status() const { return CaptionOf(form_, "Label64"); }

    void Print(const std::string& line) {
        if (printText_) console_.Line(line);
    }

    void HeadPass() {
        if (passes_ > 1) Print("  Pass " + std::to_string(outcome_.passes.size()));
    }

    void Close(std::size_t i, const std::string& word) {
        outcome_.passes.back()[i] = word;
        // Without this the same closing word would be recorded and printed again at the next
        // point.
        running_[i] = false;
        // Rows move in by two more columns when pass headings stand above them.
        Print(AlignedRow(outcome_.labels[i], word, width_, passes_ > 1 ? 4 : 2));
    }

    // A closing word not seen yet (the panel went from one closing word to the next between two
    // points) is the one the panel shows now.
    void ClosePass() {
        for (std::size_t i = 0; i < kDiagnosticTests; ++i) {
            if (tests_[i] && !outcome_.passes.back()[i]) Close(i, Panel(i));
        }
    }

    // Shows the first running test, numbered among the ticked ones: with the first, third and
    // fourth ticked, the third reads "test 2 of 3".
    void ShowProgress() {
        int ticked = 0;
        for (const bool on : tests_) ticked += on ? 1 : 0;
        int number = 0;
        for (std::size_t i = 0; i < kDiagnosticTests; ++i) {
            if (!tests_[i]) continue;
            ++number;
            if (!running_[i]) continue;
            console_.Progress("Diagnostic pass " + std::to_string(outcome_.passes.size()) + " of " +
                              std::to_string(passes_) + ", test " + std::to_string(number) +
                              " of " + std::to_string(ticked) + ": " + outcome_.labels[i] + "  " +
                              Panel(i));
            return;
        }
    }

    TForm1& form_;
    int passes_;
    std::array<bool, kDiagnosticTests> tests_;
    ReportConsole& console_;
    bool printText_;
    DiagnosticOutcome outcome_;
    std::array<bool, kDiagnosticTests> running_{};  // shown progress in the current pass
    std::size_t width_ = 0;
};

}  // namespace

DiagnosticOutcome RunDiagnosticReport(TForm1& form, int passes,
                                      const std::array<bool, kDiagnosticTests>& tests,
                                      ReportConsole& console, bool printText) {
    form.PageControl("PageControl2")->SetActivePage(form.TabSheet("TabSheet5"));
    for (std::size_t i = 0; i < kDiagnosticTests; ++i)
        form.CheckBox(DiagnosticTestTable[i].gate)->SetChecked(tests[i]);
    // Ticked, the box makes the run repeat. For three passes Visit unticks it when the second is
    // over and the third entry has been added.
    form.CheckBox("CheckBox5")->SetChecked(passes > 1);

    DiagnosticWatch watch(form, passes, tests, console, printText);
    watch.Begin();
    {
        // The callback refers to watch, and points is gone before Finish moves the outcome out.
        const MessagePointWatch points([&watch] { watch.Visit(); });
        form.Button("Button3")->Click();
    }
    return watch.Finish();
}

// Tests without a word are passed over, so an outcome with no words counts as ok. The comparison
// is exact: any recorded text other than "done: Ok" fails the whole run.
bool AllTestsOk(const DiagnosticOutcome& outcome) {
    for (const auto& pass : outcome.passes) {
        for (const auto& word : pass) {
            if (word && *word != "done: Ok") return false;
        }
    }
    return true;
}

namespace {

// The count in a closing word that reports errors ("done: 3 errors"); 0 for any other word.
long long ErrorsIn(std::string_view word) {
    if (word.find("error") == std::string_view::npos) return 0;
    const std::size_t digit = word.find_first_of("0123456789");
    if (digit == std::string_view::npos) return 0;
    long long count = 0;
    // Reading starts at the first digit and stops at the first character that is none, so "done: 3
    // errors" gives 3. A number too large for the type leaves count at 0.
    std::from_chars(word.data() + digit, word.data() + word.size(), count);
    return count;
}

const char* ResultWord(bool ok) { return ok ? "PASS" : "FAIL"; }

}  // namespace

// A pass counts once it has at least one word. Errors add up over the passes, but tests is the
// largest count in a single pass: passes with 5 and 3 words give 2 passes and 5 tests.
DiagnosticSummary Summarize(const DiagnosticOutcome& outcome) {
    DiagnosticSummary summary;
    for (const auto& pass : outcome.passes) {
        bool closed = false;
        int tests = 0;
        for (const auto& word : pass) {
            if (!word) continue;
            closed = true;
            ++tests;
            summary.errors += ErrorsIn(*word);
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

Json DiagnosticJson(const DiagnosticOutcome& outcome) {
    Json page = Json::Object();
    Json& passes = page.Add("passes", Json::Array());
    for (const auto& pass : outcome.passes) {
        Json& tests = passes.Push(Json::Object());
        for (std::size_t i = 0; i < pass.size(); ++i) {
            // A test without a word is left out of its pass instead of appearing as null.
            if (pass[i]) tests.Add(outcome.labels[i], CaptionJson(*pass[i]));
        }
    }
    page.Add("status", Json::String(outcome.status));
    const DiagnosticSummary summary = Summarize(outcome);
    page.Add("passes done", Json::Integer(summary.passes));
    page.Add("tests", Json::Integer(summary.tests));
    page.Add("errors", Json::Integer(summary.errors));
    page.Add("result", Json::String(ResultWord(summary.ok)));
    page.Add("ok", Json::Bool(summary.ok));
    return page;
}
