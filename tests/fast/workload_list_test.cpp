// The workload records are the only list of workloads: a ninth ALU workload added to a list given
// to the code is run, scored, reported, stored and allowed by the schema without any other change.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <numeric>
#include <utility>
#include <vector>

#include "app/documents/schema_lists.h"
#include "app/headless/bench_report.h"
#include "app/results/result_recorder.h"
#include "app/window/run_texts.h"
#include "bench/benchmark_run.h"
#include "bench/single_thread_tests.h"
#include "bench/workload_records.h"
#include "platform/tick.h"

namespace {

// Each stand-in kernel advances this clock by a time of its own, so that every result is known.
std::uint32_t clockMs = 0;
// A free function, because the tick source is set as a plain function pointer; the time it reads
// therefore has to be a global.
std::uint32_t Clock() {
    return clockMs;
}
template <std::size_t I>
void Takes() {
    clockMs += 100 + 10 * I;
}
// Expands to &Takes<0>, &Takes<1> and so on. A template argument must be known at compile time, so
// the functions are put in an array that a loop can index at run time.
template <std::size_t... I>
constexpr std::array<void (*)(), sizeof...(I)> StandIns(std::index_sequence<I...>) {
    return {&Takes<I>...};
}

constexpr std::size_t kNinth = 8;  // its place: after the eight ALU workloads, before the FPU ones
// The score is 18,000,000 divided by the milliseconds taken. The empty braces at the end give it
// no multi-thread twin, so the number of twins stays at eight.
constexpr WorkloadRecord kCollatz{"Collatz", "Collatz steps", WorkloadGroup::Alu, nullptr,
                                  nullptr,   Sweep::None,     18'000'000,         {}};

// This program's records with a ninth ALU workload, every kernel a stand-in.
std::vector<WorkloadRecord> NineAluWorkloads() {
    std::vector<WorkloadRecord> records(WorkloadRecords.begin(), WorkloadRecords.end());
    records.insert(records.begin() + kNinth, kCollatz);
    // One kernel for each of the program's workloads and one for the inserted record, so the index
    // in the loop stays in range.
    const auto kernels = StandIns(std::make_index_sequence<WorkloadCount + 1>());
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].prepare = nullptr;
        records[i].kernel = kernels[i];
        records[i].sweep = Sweep::None;
    }
    return records;
}

class NinthWorkload : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetTickSource(&Clock); }
    void TearDown() override { platform::SetTickSource(nullptr); }

    const std::vector<WorkloadRecord> records = NineAluWorkloads();
};

TEST_F(NinthWorkload, ItsGroupAndPlacesComeFromTheList) {
    ASSERT_TRUE(WellFormed(records));
    EXPECT_EQ(GroupRecords(records, WorkloadGroup::Alu).size(), 9u);
    EXPECT_EQ(GroupRecords(records, WorkloadGroup::Fpu).size(), 8u);
    EXPECT_EQ(TwinCount(records), 8u);
    const std::pair<std::size_t, std::size_t> places[] = {{0, 8}, {1, 0}, {1, 7}, {2, 0}, {2, 7}};
    // The first and last places around each border. Events 0 to 8 are ALU, 9 to 16 FPU and 17 to
    // 24 the multi-thread twins, so event 16 is row 7 of group 1 and event 17 is row 0 of group 2.
    const std::size_t events[] = {8, 9, 16, 17, 24};
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const RowPlace place = PlaceOf(records, events[i]);
        EXPECT_EQ(std::pair(place.group, place.row), places[i]) << "event " << events[i];
    }
    // A list whose groups interleave, or whose twins skip a slot, is no list the run can take.
    std::vector<WorkloadRecord> apart = records;
    // Puts the ALU record at the very end and an FPU record in its place, so the ALU group is no
    // longer in one piece.
    std::swap(apart[kNinth], apart.back());
    EXPECT_FALSE(WellFormed(apart));
    std::vector<WorkloadRecord> gap = records;
    // Record 1 must have a twin for this to be valid. Moving it to 9 leaves a hole in the slots of
    // the eight twins.
    gap[1].twin->slot = 9;
    EXPECT_FALSE(WellFormed(gap));
}

TEST_F(NinthWorkload, IsRunScoredReportedAndStored) {
    const std::vector<SingleThreadTest> tests = SingleThreadTestsOf(records);
    std::vector<std::int32_t> results(records.size()), ms(records.size());
    std::vector<std::size_t> shown;
    GroupRunWatch watch;
    watch.done = [&shown](std::size_t i, std::int32_t) { shown.push_back(i); };
    // Both spans are views into results, so the two runs below fill the one vector that is later
    // stored. The times are passed whole, together with the index of the group's first test.
    const std::span<std::int32_t> alu = std::span(results).first(9);
    const std::span<std::int32_t> fpu = std::span(results).subspan(9);
    const std::int32_t aluScore = RunSingleThreadGroup(tests, 0, alu, ms, watch);
    const std::int32_t fpuScore = RunSingleThreadGroup(tests, 9, fpu, ms, watch);

    std::vector<std::size_t> everyOne(records.size());
    std::iota(everyOne.begin(), everyOne.end(), std::size_t(0));
    // The watch reports positions in the whole list, in order and across both groups, not
    // positions that start again with the FPU group.
    EXPECT_EQ(shown, everyOne);
    EXPECT_EQ(ms[kNinth], 180);               // its stand-in's time
    EXPECT_EQ(results[kNinth], 100000);       // 18,000,000 div 180
    EXPECT_EQ(results[9], 19'000'000 / 190);  // the first FPU workload, one place later
    // Added up in 64 bits so the sum cannot overflow; the division then drops the fraction, as the
    // whole-number score does.
    const std::int64_t aluSum = std::accumulate(alu.begin(), alu.end(), std::int64_t{0});
    EXPECT_EQ(aluScore, aluSum / 9);  // the mean of nine, not of eight
    EXPECT_EQ(fpuScore, std::accumulate(fpu.begin(), fpu.end(), std::int64_t{0}) / 8);

    BenchmarkRun run;
    run.records = records;
    run.singleThread = results;
    run.singleThreadMs = ms;
    // No multi-thread kernel runs here: these figures and the scores below are filled in by hand,
    // one figure for each of the eight twins.
    run.mt = {11, 12, 13, 14, 15, 16, 17, 18};
    run.multiThreadMs.assign(8, 500);
    run.aluScore = aluScore;
    run.fpuScore = fpuScore;
    run.mtScore = 15;
    run.totalScore = 99;
    run.mtInstances = 2;
    run.multiThreadStarted = run.scored = true;

    // The report's rows, text and JSON alike, are the groups' rows.
    const std::vector<ResultRow> rows = GroupRows(run, 0);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[kNinth].title, "Collatz steps");
    EXPECT_EQ(rows[kNinth].figure, 100000);
    EXPECT_EQ(GroupRows(run, 1).front().title, "Hyperbolic cosecant");
    EXPECT_EQ(GroupRows(run, 2).size(), 8u);

    QJsonParseError error{};
    const QJsonObject page =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(BenchmarkJson(run, FirstBenchmarkTexts()).Text()), &error)
            .object();
    // A text that does not parse gives an empty object, so the test stops here with the real
    // cause.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject aluJson = page["ALU Speed"].toObject();
    // Equal keys would merge in a JSON object, so a size of nine also shows that the nine titles
    // differ.
    EXPECT_EQ(aluJson["results"].toObject().size(), 9);
    EXPECT_EQ(aluJson["results"]["Collatz steps"]["value"].toInt(), 100000);
    EXPECT_EQ(aluJson["score"]["value"].toInt(), aluScore);
    EXPECT_EQ(page["FPU Speed"]["results"].toObject().size(), 8);

    const std::optional<history::RunRecord> stored = RunRecordOf(run);
    ASSERT_TRUE(stored);
    // 17 single-thread workloads and 8 twins. The groups follow one another, starting at 0, 9 and
    // 17, and the count is asserted before those places are read.
    ASSERT_EQ(stored->workloads.size(), 25u);
    EXPECT_EQ(stored->workloads[kNinth].group, "ALU Speed");
    EXPECT_EQ(stored->workloads[kNinth].name, "Collatz steps");
    EXPECT_EQ(stored->workloads[kNinth].ms, 180);
    EXPECT_EQ(stored->workloads[9].group, "FPU Speed");
    EXPECT_EQ(stored->workloads[17].group, "MultyThread Speed");
}

// Fills the packaged schema template from the given list and parses the result, so a substitution
// that breaks the JSON fails here.
QJsonObject SchemaFor(WorkloadList records) {
    QFile file(QString(KESTROVIA_PACKAGING) + "/kestrovia.schema.json.in");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string schema = FilledSchema(file.readAll().toStdString(), records);
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(schema), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

TEST_F(NinthWorkload, IsOneMoreNameAndCountInTheSchema) {
    const QJsonObject defs = SchemaFor(records)["$defs"].toObject();
    const QJsonArray alu = defs["aluWorkload"]["enum"].toArray();
    ASSERT_EQ(alu.size(), 9);
    EXPECT_EQ(alu[int(kNinth)].toString(), "Collatz steps");
    EXPECT_EQ(defs["fpuWorkload"]["enum"].toArray().size(), 8);
    const QJsonObject stored = defs["run"]["properties"]["workloads"].toObject();
    EXPECT_EQ(stored["minItems"].toInt(), 25);
    // The first entry of allOf is the ALU rule, so its minimum rises to nine, while minItems
    // counts the whole run: 9 + 8 + 8 = 25.
    EXPECT_EQ(stored["allOf"][0]["minContains"].toInt(), 9);
    EXPECT_EQ(
        defs["benchmarkPage"]["properties"]["ALU Speed"]["properties"]["results"]["maxProperties"]
            .toInt(),
        9);

    // This program's own list gives the published figures.
    const QJsonObject own = SchemaFor(WorkloadRecords)["$defs"].toObject();
    EXPECT_EQ(own["aluWorkload"]["enum"].toArray().size(), 8);
    // Three groups of eight make 24, one less than with the added workload.
    EXPECT_EQ(own["run"]["properties"]["workloads"]["minItems"].toInt(), 24);
    // A template without the places to fill is refused with an exception and not returned
    // unchanged.
    EXPECT_THROW(FilledSchema("{}", records), std::invalid_argument);
}

}  // namespace
