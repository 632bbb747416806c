// Every JSON document the program writes, made by the writers the program uses, validated against
// the published schema (packaging/kestrovia.schema.json.in, its workload lists filled in from the
// records) by a real JSON Schema validator with its format checks; and the schema is strict enough
// to refuse a document whose member was renamed, dropped or retyped, whose label is not one of the
// program's, whose time does not exist, or whose verdict says other than its figures.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/fleet_listing.h"
#include "app/documents/history_listing.h"
#include "app/documents/processor_section.h"
#include "app/documents/run_lines.h"
#include "app/documents/stress_summary.h"
#include "app/files/console.h"
#include "app/format/json_document.h"
#include "app/headless/diag_report.h"
#include "app/headless/page_output.h"
#include "app/headless/repeated_runs.h"
#include "app/results/result_recorder.h"
#include "app/window/form1.h"
#include "app/window/layout_captions.h"
#include "app/window/page_rows.h"
#include "diag/stress_run.h"
#include "history/compare.h"
#include "history/fleet.h"
#include "history/stress_record.h"
#include "platform/processor_report.h"
#include "support/diag_fixture.h"
#include "support/history_records.h"
#include "support/schema_check.h"
#include "support/stream_capture.h"
#include "support/substitute_run_fixture.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/startup_figures.h"

namespace {

using Documents = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;

// The exit code covers the whole set, so the loop then names each refused document and prints its
// text. Names must differ within one set, since verdicts are looked up by name.
void ExpectAllValid(const Documents& documents) {
    const CheckedFiles checked = ValidateAgainstSchema(documents);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    for (const auto& [name, text] : documents)
        EXPECT_EQ(checked.Verdict(name), "ok") << name << "\n" << text;
}

// The report's head and start-up pages, as RunReport writes them.
Json ReportHead(const TForm1& form) {
    Json document = JsonDocument();
    document.Add(PageTitle(kCpuInfoPage), RowsJson(CpuInfoReportRows(form)));
    document.Add(PageTitle(kRamInfoPage), RowsJson(RamInfoReportRows(form)));
    // The clock measurement and the read peaks below are fixed figures, so these members are there
    // on whatever machine runs the test; the processor report itself still comes from that
    // machine.
    Json reported = ProcessorReportJson(platform::MachineProcessorReport(),
                                        sysinfo::ClockMeasurement{2000, 1000});
    reported.Add("startupTiming", StartupTimingJson(form.startupFigures.sources));
    reported.Add("peakRead", ReadPeakJson({{"L1d", 48 << 10, 317.3e9, 24 << 10},
                                           {"memory", 0, 31.5e9, 16 << 20, true}}));
    document.Add("reported", std::move(reported));
    return document;
}

class BenchmarkDocuments : public SubstituteRunFixture {
  protected:
    // The head comes first, then RunBenchmarks adds its results to the same document. The folder
    // is declared before the recorder that uses its store, so it is destroyed after it.
    Json Bench(int runs) {
        Json document = ReportHead(*Form1);
        TempFolder temp;
        ResultRecorder recorder(*Form1, {temp.Store(), "report", true, [](const std::string&) {}});
        ReportConsole console(out.File(), err.File(), false);
        RunBenchmarks(*Form1, recorder, console, false, runs, document);
        return document;
    }
    StreamCapture out, err;
};

TEST_F(BenchmarkDocuments, ReportWithOneRunAndWithRepeatedRunsFitTheSchema) {
    // A braced list is evaluated from left to right, so the plain head is written before a
    // benchmark has run in this test.
    ExpectAllValid({{"report.json", ReportHead(*Form1).Text()},
                    {"bench.json", Bench(1).Text()},
                    {"runs.json", Bench(3).Text()}});
}

class DiagnosticDocuments : public DiagFixture {};

TEST_F(DiagnosticDocuments, CleanAndFaultyPassesFitTheSchema) {
    SetFigures({64, 1, 64, 1, 1});  // a few elements and passes per step
    StreamCapture out, err;
    ReportConsole console(out.File(), err.File(), false);
    constexpr std::array<bool, DiagnosticTestCount> l1Read{false, true,  false, false,
                                                           false, false, false, false};
    // Each call starts from a fresh head, because Add changes the document; a shared head would
    // collect both outcomes.
    const auto report = [this](const DiagnosticOutcome& outcome) {
        Json document = ReportHead(*Form1);
        document.Add(PageTitle(kDiagnosticPage), DiagnosticJson(outcome));
        return document.Text();
    };
    // Rendered before the hook below is set, so that these two passes meet no planted fault.
    const std::string clean = report(RunDiagnosticReport(*Form1, 2, l1Read, console, false));
    // The panel text tells which stage the diagnostic has reached. A zero written before the fill
    // would be overwritten and go unnoticed.
    atPoint = [this] {
        if (PanelText("Panel55") == "reading: 1%")
            WorkBuffer[0] = 0;  // after the fill, before the read-back
    };
    const DiagnosticOutcome faulty = RunDiagnosticReport(*Form1, 1, l1Read, console, false);
    // Without this stop the second document could be just another clean one, and no failed verdict
    // would have been validated.
    ASSERT_FALSE(AllTestsOk(faulty));
    ExpectAllValid({{"clean.json", clean}, {"faulty.json", report(faulty)}});
}

StressSecond Second(double at, std::vector<double> mhz, std::optional<double> celsius,
                    std::uint64_t errors) {
    StressSecond second;
    second.endsAt = at;
    second.seconds = 1;
    second.bytesVerified = 1 << 30;
    second.clockMhz = std::move(mhz);
    second.celsius = celsius;
    second.errors = errors;
    return second;
}

// A passing run whose parts agree: two timeline seconds of 1 GiB each make up the 2 GiB and 2 s of
// the totals. It is returned by value, so each test changes its own copy.
StressSummary StressRun() {
    StressSummary summary;
    summary.threads = 2;
    summary.pinnedTo = {0, -1};
    summary.figures.elapsed = 2s;
    summary.figures.passes = 7;
    // The ull suffix is needed: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
    summary.figures.bytesVerified = 2ull << 30;
    summary.bufferBytes = 16ull << 20;
    summary.bytesCovered = summary.bufferBytes;  // every byte once: a pass
    summary.threadsStarted = 2;
    summary.path = StressPath::Avx2;
    summary.duration = 2s;
    // The first second has a temperature and the second has none, so the schema meets both a
    // present and an absent reading.
    summary.timeline = {Second(1, {3000, 0}, 61.5, 0), Second(2, {2900, 2950}, std::nullopt, 0)};
    summary.timeline[1].throttleEvents = 4;
    return summary;
}

TEST(StressDocuments, PassingFailingCutShortAndUnstartedRunsFitTheSchema) {
    StressSummary failing = StressRun();
    failing.figures.errors = 3;
    // Three entries to match the count of 3, one each for memory, integer and floating point. In
    // the memory entry the last two values differ in the lowest bit alone.
    failing.firstErrors = {
        {StressCheck::Memory, 1, 0x7f0012345678, 4096, 0x5555aaaa5555aaaa, 0x5555aaaa5555aaab},
        {StressCheck::Integer, 0, 0, 0, 0, 17},
        {StressCheck::FloatingPoint, 1, 0, 0, 0, 2}};
    StressSummary cut = StressRun();
    cut.cutShort = true;
    StressSummary unstarted;
    unstarted.threads = 4;
    unstarted.duration = 60s;
    unstarted.failure = "not enough memory for 4 threads";
    ExpectAllValid({{"pass.json", StressSummaryJson(StressRun(), "")},
                    {"fail.json", StressSummaryJson(failing, "")},
                    {"cut.json", StressSummaryJson(cut, "SIGTERM")},
                    {"unstarted.json", StressSummaryJson(unstarted, "")}});
}

using history_records::SampleRun;

// The last run is the one the comparisons judge. Its 121 lies above the earlier 100 and 120, and
// the planted faults count on that: they look for the verdict "faster" and the "range" test with a
// null pValue in the comparison of these runs.
std::vector<history::RunRecord> StoredRuns() {
    std::vector<history::RunRecord> runs{SampleRun(100), SampleRun(120), SampleRun(121)};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].id = std::int64_t(i) + 1;
        // The last group here has 11 digits and the index supplies the twelfth, so the id is well
        // formed for indexes 0 to 9; index 10 would make it one digit too long.
        runs[i].uuid = "3b241101-e2bb-4255-8caf-4136c566a96" + std::to_string(i);
    }
    // The middle run becomes an imported one with an id of its own. The planted faults look for
    // that id: one puts its first group in capitals, another replaces it with null.
    runs[1].coreClockMhz = 3012.4;
    runs[1].uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    runs[1].importedAt = "2026-12-16T06:00:00Z";
    return runs;
}

std::vector<history::StressRecord> StoredStressRuns() {
    history::StressRecord run;
    run.id = 4;
    run.uuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    run.finishedAt = "2026-12-16T05:30:00Z";
    run.programVersion = "1.0.0 build 8";
    run.source = "command line";
    run.machine = history_records::MachineA();
    run.plannedSeconds = 60;
    run.ranSeconds = 31.25;
    run.threads = 2;
    run.memoryBytes = 16ull << 20;
    run.bytesVerified = 1ull << 34;
    run.errors = 2;
    run.verdict = "FAIL";
    run.lowestClockMhz = 2950.4;
    // The copy swaps the optional readings: it drops the clock and gains a temperature and an
    // import time. Errors and verdict change together, 2 with FAIL and 0 with PASS, because the
    // schema refuses a verdict its count contradicts.
    history::StressRecord quiet = run;
    quiet.uuid = "7c9e6679-7425-40de-944b-e07fc1f90ae8";
    quiet.errors = 0;
    quiet.verdict = "PASS";
    quiet.lowestClockMhz.reset();
    quiet.highestCelsius = 71.5;
    quiet.importedAt = "2026-12-16T06:00:00Z";
    return {run, quiet};
}

TEST(HistoryDocuments, ListingComparisonAndExportLinesFitTheSchema) {
    const std::vector<history::RunRecord> runs = StoredRuns();
    const std::vector<history::StressRecord> stress = StoredStressRuns();
    history::ComparisonBuilder builder(runs.back(), 1,
                                       [](const history::Machine&) { return true; });
    // Leaves out the last run, which the builder already holds as the run to compare; adding it
    // would set it against itself.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) builder.Add(runs[i]);
    const std::string pattern = "Test CPU*";
    history::FleetBuilder fleet;
    for (const auto& run : runs) fleet.Add(run);
    // A second machine with its own host name and id, so that the listing does not rest on one
    // machine's runs alone.
    history::RunRecord other = runs.back();
    other.machine.hostName = "web-2";
    other.machine.machineId = "00000000000000b2";
    other.totalScore = 90;
    fleet.Add(other);
    // Nothing is put between the lines here, so each writer has to end its own line.
    std::string lines;
    for (const auto& run : runs) lines += RunLine(run);
    for (const auto& run : stress) lines += StressRunLine(run);
    // The comparisons range from three runs down to a single run with nothing earlier and to no
    // runs at all; the history and fleet listings also appear empty.
    ExpectAllValid({{"history.json", HistoryJson(runs, "/tmp/store", stress).Text()},
                    {"empty.json", HistoryJson({}, "/tmp/store").Text()},
                    {"compare.json", ComparisonJson(history::CompareLast(runs)).Text()},
                    {"recent.json", ComparisonJson(history::CompareLast(runs, 2)).Text()},
                    {"machines.json", ComparisonJson(builder.Finish(), &pattern).Text()},
                    {"alone.json", ComparisonJson(history::CompareLast({runs.begin(), 1})).Text()},
                    {"nothing.json", ComparisonJson(history::CompareLast({}), &pattern).Text()},
                    {"machines-list.json", FleetJson(fleet.Finish()).Text()},
                    {"no-machines.json", FleetJson({}).Text()},
                    {"export.jsonl", lines}});
}

// A member renamed back to its old spelling, dropped, retyped or added, a label the program does
// not have, a time that does not exist, a verdict its figures contradict: each must fail, or the
// schema would pass documents nobody can read by it.
struct Planted {
    // Also the file name the document is validated under and looked up by, so it must be unique
    // among the faults. Export lines end in .jsonl, whole documents in .json.
    const char* name;
    std::vector<std::pair<const char*, const char*>>
        replaced;  // each text found, by what it becomes
};

// Works on its own copy and applies the pairs in order, each to the first place its text is found.
// Later occurrences stay as they are, since one fault has to be enough for a refusal.
std::string Replaced(std::string text, const Planted& planted) {
    for (const auto& [from, to] : planted.replaced) {
        const std::size_t at = text.find(from);
        // A missing text means the writer's output no longer has what the fault changes. The test
        // then fails with the fault's name, and replace is skipped because it would throw on npos.
        EXPECT_NE(at, std::string::npos) << planted.name << ": no " << from;
        if (at != std::string::npos) text.replace(at, std::string(from).size(), to);
    }
    return text;
}

// A diagnostic of two tests, both clean, as the report writes it.
std::string CleanDiagnostic(const std::string& head) {
    DiagnosticOutcome outcome;
    // One pass with verdicts at indexes 1 and 6 only; the other tests stay unset. Both error
    // counts are 0, the text that two of the planted faults turn into 3.
    outcome.passes.resize(1);
    outcome.passes[0][1] = TestVerdict{VerdictKind::Ok, 0};
    outcome.passes[0][6] = TestVerdict{VerdictKind::Ok, 0};
    for (const DiagnosticTest& test : DiagnosticTestTable) outcome.labels.emplace_back(test.title);
    outcome.status = "Finished";
    std::string text = head;
    // The last closing brace belongs to the outermost object, so the page goes in as its last
    // member. The leading comma means the head must already have at least one member.
    text.insert(text.rfind('}'), ",\n  \"Diagnostic\": " + DiagnosticJson(outcome).Text() + "\n");
    return text;
}

class PlantedFaults : public SubstituteRunFixture {};

TEST_F(PlantedFaults, EveryPlantedFaultFailsValidation) {
    StreamCapture out, err;
    Json bench = ReportHead(*Form1);
    {
        // The inner block ends the recorder and its folder once the benchmark is done, while bench
        // keeps the results. Two runs are asked for because one fault needs the member
        // repeatedRuns.
        TempFolder temp;
        ResultRecorder recorder(*Form1, {temp.Store(), "report", true, [](const std::string&) {}});
        ReportConsole console(out.File(), err.File(), false);
        RunBenchmarks(*Form1, recorder, console, false, 2, bench);
    }
    const std::vector<history::RunRecord> runs = StoredRuns();
    const std::string report = bench.Text();
    const std::string stress = StressSummaryJson(StressRun(), "");
    const std::string history = HistoryJson(runs, "/tmp/store").Text();
    const std::string compare = ComparisonJson(history::CompareLast(runs)).Text();
    const std::string stressLine = StressRunLine(StoredStressRuns().front());
    const std::string benchLine = RunLine(runs.front());
    const std::string diag = CleanDiagnostic(ReportHead(*Form1).Text());
    // A run without workloads is a fault as it stands. Its entry below replaces the empty list
    // with itself, which changes nothing but still makes Replaced check that the list is there.
    history::RunRecord bare = runs.front();
    bare.workloads.clear();
    const std::vector<history::RunRecord> bareRuns{bare};
    const std::string noWorkloads = HistoryJson(bareRuns, "/tmp/store").Text();
    // Each entry points to one of the strings above, so these must outlive the list. The texts to
    // find must match the writers' spacing: whole documents have a blank after the colon, export
    // lines have none. Some faults make two members disagree: in ok-with-errors.json a count of 3
    // stands beside a result that still says PASS.
    const std::vector<std::pair<const std::string*, Planted>> faults{
        {&report, {"old-mt-instances.json", {{"\"mtInstances\"", "\"MT instances\""}}}},
        {&report, {"old-repeated-runs.json", {{"\"repeatedRuns\"", "\"Repeated runs\""}}}},
        {&report, {"renamed-row.json", {{"\"CPU Name\"", "\"CPU name\""}}}},
        {&report, {"colon-row.json", {{"\"Mem write\"", "\"Mem write:\""}}}},
        {&report, {"caption-unit.json", {{"\"unit\": null", "\"units\": null"}}}},
        {&report, {"old-schema.json", {{"\"schema\": 2", "\"schema\": 1"}}}},
        {&stress, {"old-bytes-verified.json", {{"\"bytesVerified\"", "\"bytes verified\""}}}},
        {&stress, {"no-verdict.json", {{",\n    \"verdict\": \"PASS\"", ""}}}},
        {&stress, {"string-errors.json", {{"\"errors\": 0,", "\"errors\": \"0\","}}}},
        {&stress, {"no-version.json", {{"\"version\"", "\"Version\""}}}},
        {&history, {"old-core-clock.json", {{"\"coreClockMhz\"", "\"core clock MHz\""}}}},
        {&history, {"old-machine.json", {{"\"logicalProcessors\"", "\"logical processors\""}}}},
        {&history, {"old-scores.json", {{"\"totalScore\"", "\"Total Score\""}}}},
        {&compare, {"old-earlier-median.json", {{"\"earlierMedian\"", "\"earlier median\""}}}},
        {&compare, {"no-rows.json", {{"\"rows\"", "\"row\""}}}},
        {&history, {"bad-id.json", {{"\"0f8fad5b-", "\"0F8FAD5B-"}}}},
        {&stressLine, {"line-kind.jsonl", {{"\"kind\":\"stress\"", "\"kind\":\"benchmark\""}}}},
        {&stressLine, {"line-verified.jsonl", {{"\"bytesVerified\"", "\"verifiedBytes\""}}}},
        {&stressLine,
         {"line-extra.jsonl", {{"\"kind\":\"stress\"", "\"kind\":\"stress\",\"x\":1"}}}},
        {&benchLine,
         {"bench-line-extra.jsonl",
          {{"\"kind\":\"benchmark\"", "\"kind\":\"benchmark\",\"x\":1"}}}},
        {&benchLine,
         {"bench-line-kind.jsonl", {{"\"kind\":\"benchmark\"", "\"kind\":\"stress\""}}}},
        {&report, {"renamed-workload.json", {{"\"Qsort [256kb]\"", "\"Qsort [512kb]\""}}}},
        {&history,
         {"renamed-run-workload.json", {{"\"Fibonachi digits\"", "\"Fibonacci digits\""}}}},
        {&history, {"workload-in-other-group.json", {{"\"Brute force\"", "\"Ferma\""}}}},
        {&noWorkloads, {"no-workloads.json", {{"\"workloads\": []", "\"workloads\": []"}}}},
        {&history,
         {"impossible-time.json", {{"\"2026-12-16T05:00:00Z\"", "\"2026-13-45T99:99:99Z\""}}}},
        {&history, {"null-id.json", {{"\"0f8fad5b-d9cb-469f-a165-70867728950e\"", "null"}}}},
        {&diag, {"renamed-test.json", {{"\"Cache L1 Data read\"", "\"Cache L1 data read\""}}}},
        {&diag,
         {"pass-with-errors.json",
          {{"\"errors\": 0", "\"errors\": 3"}, {"\"ok\": true", "\"ok\": false"}}}},
        {&diag, {"ok-with-errors.json", {{"\"errors\": 0", "\"errors\": 3"}}}},
        {&diag, {"ok-but-failed.json", {{"\"result\": \"PASS\"", "\"result\": \"FAIL\""}}}},
        {&stress, {"stress-pass-with-errors.json", {{"\"errors\": 0,", "\"errors\": 5,"}}}},
        {&stressLine,
         {"line-pass-with-errors.jsonl", {{"\"verdict\":\"FAIL\"", "\"verdict\":\"PASS\""}}}},
        {&compare, {"unknown-test.json", {{"\"test\": \"range\"", "\"test\": \"rank\""}}}},
        {&compare, {"range-with-p.json", {{"\"pValue\": null", "\"pValue\": 0.5"}}}},
        {&compare,
         {"unknown-verdict.json", {{"\"verdict\": \"faster\"", "\"verdict\": \"better\""}}}},
    };
    Documents documents;
    for (const auto& [text, planted] : faults)
        documents.emplace_back(planted.name, Replaced(*text, planted));
    // Controls: without them a schema that refused everything would pass this test. The unchanged
    // stress summary and comparison are checked above, as pass.json and compare.json.
    documents.emplace_back("untouched.json", report);
    documents.emplace_back("untouched-diag.json", diag);
    const CheckedFiles checked = ValidateAgainstSchema(documents);
    // An exit code of 1 does not tell which documents were refused, hence the checks of each one
    // below.
    EXPECT_EQ(checked.exitCode, 1) << checked.output;
    EXPECT_EQ(checked.Verdict("untouched.json"), "ok") << checked.output;
    EXPECT_EQ(checked.Verdict("untouched-diag.json"), "ok") << checked.output;
    // Each validator on its own: ajv once accepted what python-jsonschema refused, and back.
    for (const auto& [text, planted] : faults) {
        EXPECT_TRUE(checked.Verdict(planted.name).starts_with("invalid at "))
            << planted.name << "\n"
            << checked.output;
        EXPECT_TRUE(checked.RefusedBy(planted.name, Validator::PythonJsonschema))
            << planted.name << "\n"
            << checked.output;
        EXPECT_TRUE(checked.RefusedBy(planted.name, Validator::Ajv)) << planted.name << "\n"
                                                                     << checked.output;
    }
}

}  // namespace
